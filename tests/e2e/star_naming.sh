# A star named on the starchart keeps its name exactly as typed through a save and a restart.
source "$(dirname "$0")/lib.bash"
mkdir -p "$DASHLIGHT_DATA_DIR"
cat >"$TMP/chart.json" <<'JSON'
{"Score":0,"HighScore":0,"SkillPointsTotal":0,"SkillPointsCurrent":0,
 "UnlockedUpgrades":[false,false,false,false,false,false,false,false,false],
 "StarchartLocations":null,"StarchartObjects":null,
 "StarchartSaveData":[{"x":0,"y":0,"Renamed":false,"ObjectType":0,"Name":"Vega","AreaName":null},
                      {"x":8,"y":0,"Renamed":false,"ObjectType":0,"Name":null,"AreaName":null}],
 "SaveTimeTicks":639090977660000000,"SaveTimeKind":"Local","GameCount":0}
JSON
run "$TMP/build.out" "$TMP/build.err" save build "$TMP/chart.json" "$DASHLIGHT_DATA_DIR/save.save"
((RC == 0)) || { cat "$TMP/build.err" >&2; fail "save build exited $RC"; }
echo '{"SoundOn": 1, "TutorialSeen": 1}' >"$DASHLIGHT_DATA_DIR/prefs.json"

# Open the chart, tap the unnamed star's field (the chart frames both stars in a 1280x720 window),
# type, close the chart and play: entering the game through the loading screen saves.
name='  Nova ★ é  '
hex=$(printf '%s' "$name" | od -An -tx1 | tr -d ' \n')
cat >"$TMP/name.input" <<REC
dashlight-input 1
10 6 0 640 497 0 -
10 4 0 640 497 0 -
12 5 0 640 497 0 -
30 6 0 914 470 0 -
30 4 0 914 470 0 -
32 5 0 914 470 0 -
40 10 0 0 0 0 $hex
60 6 0 100 53 0 -
60 4 0 100 53 0 -
62 5 0 100 53 0 -
80 6 0 640 389 0 -
80 4 0 640 389 0 -
82 5 0 640 389 0 -
REC
run "$TMP/name.out" "$TMP/name.err" --headless -v --frames 120 --scene 0 --size 1280x720 --replay "$TMP/name.input"
((RC == 0)) || { cat "$TMP/name.err" >&2; fail "naming run exited $RC"; }
expect_in "$TMP/name.err" "Starchart is now True"
run "$TMP/dump1.out" "$TMP/dump1.err" save dump "$DASHLIGHT_DATA_DIR/save.save"
expect_in "$TMP/dump1.out" "\"Name\":\"$name\""
expect_in "$TMP/dump1.out" '"Name":"Vega"'

# A restart reads the name back; playing again writes it out unchanged.
cat >"$TMP/play.input" <<'REC'
dashlight-input 1
10 6 0 640 389 0 -
10 4 0 640 389 0 -
12 5 0 640 389 0 -
REC
run "$TMP/again.out" "$TMP/again.err" --headless -v --frames 40 --scene 0 --size 1280x720 --replay "$TMP/play.input"
((RC == 0)) || { cat "$TMP/again.err" >&2; fail "second run exited $RC"; }
[[ $(field written "$TMP/again.out") -ge 1 ]] || fail "the second run saved nothing"
run "$TMP/dump2.out" "$TMP/dump2.err" save dump "$DASHLIGHT_DATA_DIR/save.save"
expect_in "$TMP/dump2.out" "\"Name\":\"$name\""
