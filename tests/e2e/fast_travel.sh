# The star map in play: with fast travel owned, the map button opens the map, and a press on a
# star's travel button sends the figure there. The star lies 6 to 8 units off one side of the start,
# so a press is tried at each side, far enough apart that each dash has landed before the next.
# Unowned, the map button and the stars' travel buttons stay hidden.
source "$(dirname "$0")/lib.bash"

star='{"x":10,"y":-4,"Renamed":false,"ObjectType":0,"Name":"Vega","AreaName":null}'
save() {  # save OWNED: a save with one star and fast travel owned or not
  mkdir -p "$DASHLIGHT_DATA_DIR"
  cat >"$TMP/save.json" <<JSON
{"Score":0,"HighScore":0,"SkillPointsTotal":5,"SkillPointsCurrent":0,"UnlockedUpgrades":[false,false,$1,false,false,false,false,false,false],"StarchartLocations":null,"StarchartObjects":null,"StarchartSaveData":[$star],"SaveTimeTicks":639090977660000000,"SaveTimeKind":"Local","GameCount":1}
JSON
  run "$TMP/build.out" "$TMP/build.err" save build "$TMP/save.json" "$DASHLIGHT_DATA_DIR/save.save"
  ((RC == 0)) || { cat "$TMP/build.err" >&2; fail "save build: exit $RC"; }
}

# 640x360: the map button's centre is at (613, 333); at the map's zoom a world unit is 2.4 pixels.
cat >"$TMP/travel.input" <<'EOF_INPUT'
dashlight-input 1
meta seed 5
meta scene 1
meta size 640x360
60 0 0 613.3 333.3 0 -
62 2 0 613.3 333.3 0 -
330 0 0 320 191 0 -
332 2 0 320 191 0 -
380 0 0 303 174 0 -
382 2 0 303 174 0 -
430 0 0 320 157.5 0 -
432 2 0 320 157.5 0 -
480 0 0 337 174 0 -
482 2 0 337 174 0 -
end 540
EOF_INPUT

export DASHLIGHT_DATA_DIR="$TMP/owned"
save true
run "$TMP/owned.out" "$TMP/owned.err" --headless -v --replay "$TMP/travel.input" --frames 540
((RC == 0)) || { cat "$TMP/owned.err" >&2; fail "owned: exit $RC"; }
[[ $(grep -c "CLICKED FT" "$TMP/owned.err") == 1 ]] || fail "owned: no single press on the star's travel button"
(($(field jumps "$TMP/owned.out") >= 1)) || fail "owned: the figure never travelled"
[[ $(field errors "$TMP/owned.out") == 0 ]] || fail "owned: errors logged"
if grep -q "Deactivate this button." "$TMP/owned.err"; then fail "owned: a travel button was hidden"; fi

export DASHLIGHT_DATA_DIR="$TMP/locked"
save false
run "$TMP/locked.out" "$TMP/locked.err" --headless -v --replay "$TMP/travel.input" --frames 540
((RC == 0)) || { cat "$TMP/locked.err" >&2; fail "locked: exit $RC"; }
expect_in "$TMP/locked.err" "Deactivate this button."
if grep -q "CLICKED FT" "$TMP/locked.err"; then fail "locked: a hidden travel button was pressed"; fi
echo "fast_travel: ok"
