# dashlight check-assets: the shipped assets are clean, and a copy with one mistake of each kind
# exits 1 naming the file, the JSON path and what was expected. Each broken copy adds one small file
# (or one scene-list entry), so the cases stay put while the real data grows.
source "$(dirname "$0")/lib.bash"

run "$TMP/clean.out" "$TMP/clean.err" check-assets "$SRC/assets"
((RC == 0)) || { cat "$TMP/clean.err" >&2; fail "check-assets on assets/ exited $RC"; }
expect_in "$TMP/clean.out" ": 0 errors"

# NAME | FILE (in the assets copy) | ITS CONTENT | EXPECTED (after the copy's path and a slash)
cases=(
  'layer|templates/BrokenLayer.json|{"name": "B", "layer": "Enemie"}|templates/BrokenLayer.json: /layer: no layer named "Enemie" in the layer table (did you mean "Enemies"?)'
  'sprite|templates/BrokenSprite.json|{"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "sprites/glwo"}]}|templates/BrokenSprite.json: /components/0/sprite: no sprite named "sprites/glwo" (did you mean "sprites/glow"?)'
  'sound|templates/BrokenSound.json|{"name": "B", "components": [{"type": "AudioSource", "clip": "kil"}]}|templates/BrokenSound.json: /components/0/clip: no sound named "kil" (did you mean "kill"?)'
  'sorting layer|templates/BrokenSorting.json|{"name": "B", "components": [{"type": "SpriteRenderer", "sortingLayer": "Foregound"}]}|templates/BrokenSorting.json: /components/0/sortingLayer: no sorting layer named "Foregound" (did you mean "Foreground"?)'
  'field|templates/BrokenField.json|{"name": "B", "components": [{"type": "CircleCollider", "raduis": 1}]}|templates/BrokenField.json: /components/0/raduis: unknown field "raduis" of CircleCollider (did you mean "radius"?)'
  'object key|templates/BrokenKey.json|{"name": "B", "postion": [0, 0]}|templates/BrokenKey.json: /postion: unknown key "postion" (did you mean "position"?)'
  'asset key|data/broken.json|{"type": "Push", "name": "BrokenPush", "feilds": {"Unlocked": false}}|data/broken.json: /feilds: unknown key "feilds" (did you mean "fields"?)'
  'template|data/broken.json|{"type": "Push", "name": "BrokenPush", "fields": {"PushPrefab": "PushWav"}}|data/broken.json: /fields/PushPrefab: no template named "PushWav" (did you mean "PushWave"?)'
  'duplicate asset|data/zz-broken.json|{"type": "Push", "name": "Push", "fields": {}}|data/zz-broken.json: /name: an asset named "Push" is already defined'
  'language key|data/broken.json|{"type": "LocalizationManager", "name": "Broken", "fields": {"StringDictionary": [{"Key": "PLAYY", "Value": "x"}]}}|data/broken.json: /fields/StringDictionary/0/Key: no text "PLAYY" is authored in the scenes, templates, assets or code (did you mean "PLAY"?)'
  'out of range|templates/BrokenRange.json|{"name": "B", "components": [{"type": "UpgradeButton", "State": 3}]}|templates/BrokenRange.json: /components/0/State: out of range: 3, expected an integer from 0 to 2'
  'scene number|templates/BrokenScene.json|{"name": "B", "components": [{"type": "MenuControl", "SceneID": 9}]}|templates/BrokenScene.json: /components/0/SceneID: no scene number 9 in the scene list'
  'base|templates/BrokenBase.json|{"base": "Wips", "name": "B"}|templates/BrokenBase.json: /base: no template named "Wips" (did you mean "Wisp"?)'
  'base cycle|templates/CycleA.json|{"base": "CycleB", "name": "A"}|templates/CycleB.json: /base: the bases go round in a cycle (CycleA -> CycleB -> CycleA)'
  'duplicate scene number|scenes/scenes.json|+{"number": 1, "name": "GameAgain", "file": "game.json"}|scenes/scenes.json: /N/number: scene number 1 is already used by entry'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name file content expected <<<"$c"
  dir="$TMP/${name// /-}"
  cp -r "$SRC/assets" "$dir"
  if [[ "$content" == +* ]]; then
    # One more entry at the end of a list file; N in the expected text is its index.
    n=$(grep -c '"number"' "$dir/$file")
    sed -i '$ s/\]\s*$/,\n  '"${content:1}"'\n]/' "$dir/$file"
    expected=${expected//\/N\//\/$n\/}
  else
    printf '%s\n' "$content" >"$dir/$file"
  fi
  [[ "$name" == "base cycle" ]] && echo '{"base": "CycleA", "name": "B"}' >"$dir/templates/CycleB.json"
  run "$TMP/out" "$TMP/err" check-assets "$dir"
  ((RC == 1)) || { cat "$TMP/err" >&2; fail "$name: check-assets exited $RC, expected 1"; }
  expect_in "$TMP/err" "error: $dir/$expected"
  # The game itself refuses to start on the same mistake.
  run "$TMP/gout" "$TMP/gerr" --headless --frames 1 --assets "$dir"
  ((RC != 0)) || fail "$name: the game started"
  expect_in "$TMP/gerr" "$dir/$expected"
done

# Every mistake is printed, not only the first.
dir="$TMP/two"
cp -r "$SRC/assets" "$dir"
echo '{"name": "B", "layer": "Enemie", "postion": [0, 0]}' >"$dir/templates/BrokenTwice.json"
run "$TMP/out" "$TMP/err" check-assets "$dir"
((RC == 1)) || fail "two mistakes: exited $RC"
expect_in "$TMP/err" "/layer: no layer named"
expect_in "$TMP/err" "/postion: unknown key"
echo "check_assets: ok"
