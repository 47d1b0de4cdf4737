# A figure left standing in the game scene dies; whatever the advertisement does (shown, no fill,
# never answering, refusing to show) the run is saved and the upgrade screen follows: the death
# screen never hangs. A starchart read from the save comes back into the world and goes out again.
source "$(dirname "$0")/lib.bash"

for outcome in show fail silent fail-show; do
  export DASHLIGHT_DATA_DIR="$TMP/data-$outcome"
  run "$TMP/$outcome.out" "$TMP/$outcome.err" --headless -v --scene 1 --frames 6000 --size 320x180 --ads "$outcome"
  ((RC == 0)) || { cat "$TMP/$outcome.err" >&2; fail "$outcome: exit $RC"; }
  [[ $(field gameOvers "$TMP/$outcome.out") == 1 ]] || fail "$outcome: the run did not end: $(tail -n 1 "$TMP/$outcome.out")"
  [[ $(field scene "$TMP/$outcome.out") == 2 ]] || fail "$outcome: no upgrade screen: $(tail -n 1 "$TMP/$outcome.out")"
  [[ $(field outcome "$TMP/$outcome.out") == "$outcome" ]] || fail "$outcome: --ads was not applied"
  [[ -s "$DASHLIGHT_DATA_DIR/save.save" ]] || fail "$outcome: nothing saved at the game over"
  expect_in "$TMP/$outcome.err" "gameStart ran successfully."
  expect_in "$TMP/$outcome.err" "Saving game..."
done
# The silent network was cut off by the request time-out, not waited for.
(( $(field timedOut "$TMP/silent.out") >= 1 )) || fail "silent: no request timed out"

# A starchart carried over: the stars are rebuilt at the run start, still there at its end, and
# saved again with their names; the run is counted.
export DASHLIGHT_DATA_DIR="$TMP/data-stars"
mkdir -p "$DASHLIGHT_DATA_DIR"
cat >"$TMP/stars.json" <<'JSON'
{"Score":50,"HighScore":20,"SkillPointsTotal":0,"SkillPointsCurrent":0,"UnlockedUpgrades":[false,false,false,false,false,false,false,false,false],"StarchartLocations":null,"StarchartObjects":null,"StarchartSaveData":[{"x":0,"y":0,"Renamed":false,"ObjectType":0,"Name":"Vega","AreaName":null},{"x":3,"y":1.5,"Renamed":false,"ObjectType":1,"Name":"Deneb","AreaName":null}],"SaveTimeTicks":639090977660000000,"SaveTimeKind":"Local","GameCount":3}
JSON
run "$TMP/build.out" "$TMP/build.err" save build "$TMP/stars.json" "$DASHLIGHT_DATA_DIR/save.save"
((RC == 0)) || { cat "$TMP/build.err" >&2; fail "save build: exit $RC"; }
run "$TMP/stars.out" "$TMP/stars.err" --headless -v --scene 1 --frames 6000 --size 320x180 --ads fail
[[ $(field gameOvers "$TMP/stars.out") == 1 ]] || fail "stars: the run did not end"
run "$TMP/dump.out" "$TMP/dump.err" save dump "$DASHLIGHT_DATA_DIR/save.save"
expect_in "$TMP/dump.out" '{"x":0,"y":0,"Renamed":false,"ObjectType":0,"Name":"Vega","AreaName":null}'
expect_in "$TMP/dump.out" '{"x":3,"y":1.5,"Renamed":false,"ObjectType":1,"Name":"Deneb","AreaName":null}'
expect_in "$TMP/dump.out" '"GameCount":4}'
echo "ok"
