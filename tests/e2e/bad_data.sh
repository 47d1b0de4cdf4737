# A malformed scene or template file stops the game with the file, the JSON path and the problem,
# and a missing file is named with its path; never a crash.
source "$(dirname "$0")/lib.bash"

# check NAME EXPECTED... : runs headless on the assets copy in $TMP/NAME and expects a non-zero exit
# whose messages hold every EXPECTED text.
check() {
  local name=$1
  shift
  run "$TMP/$name.out" "$TMP/$name.err" --headless --frames 5 --scene 0 --assets "$TMP/$name"
  ((RC != 0)) || { cat "$TMP/$name.err" >&2; fail "$name: exited 0"; }
  for text in "$@"; do expect_in "$TMP/$name.err" "$text"; done
}
copy() {
  cp -r "$SRC/assets" "$TMP/$1"
  mkdir -p "$TMP/$1/templates"
}
# The first scene's file, as the scene list names it.
scene0() {
  grep -o '"number": *0[^}]*' "$SRC/assets/scenes/scenes.json" | grep -o '"file": *"[^"]*"' | cut -d'"' -f4
}
S0=$(scene0)
[[ -n "$S0" ]] || fail "no scene 0 in the scene list"

copy syntax
printf '{"name": "broken",\n  "objects": [\n    {"name": "A",, }\n  ]}\n' >"$TMP/syntax/scenes/$S0"
check syntax "$TMP/syntax/scenes/$S0" "/: not valid JSON (at line 3"

copy unknown
echo '{"name": "broken", "objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]}' \
  >"$TMP/unknown/scenes/$S0"
check unknown "$TMP/unknown/scenes/$S0" "/objects/0/components/0/type" "unknown component type \"NoSuchComponent\""

copy field
echo '{"name": "broken", "objects": [{"name": "A", "components": [{"type": "CircleCollider", "radius": "wide"}]}]}' \
  >"$TMP/field/scenes/$S0"
check field "$TMP/field/scenes/$S0" "/objects/0/components/0/radius" "expected a number"

copy template
echo '{"name": "Broken", "children": [{"name": "Eye", "position": [1]}]}' >"$TMP/template/templates/Broken.json"
check template "$TMP/template/templates/Broken.json" "/children/0/position" "expected [x, y] or [x, y, z]"

copy missing
rm "$TMP/missing/scenes/$S0"
check missing "$TMP/missing/scenes/$S0" "cannot open the file"

copy nolist
rm "$TMP/nolist/scenes/scenes.json"
check nolist "$TMP/nolist/scenes/scenes.json"

run "$TMP/noreplay.out" "$TMP/noreplay.err" --headless --replay "$TMP/absent.input"
((RC != 0)) || fail "a missing recording was accepted"
expect_in "$TMP/noreplay.err" "$TMP/absent.input"
echo "bad_data: ok"
