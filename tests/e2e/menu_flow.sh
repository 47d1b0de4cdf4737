# The way through the game's screens on a 1280x720 window: the menu in German, the starchart and
# back, play through the loading screen, pause and end the run, buy an upgrade on the upgrade
# screen and take the rewarded advertisement, play again, end that run too and return to the menu.
source "$(dirname "$0")/lib.bash"
mkdir -p "$DASHLIGHT_DATA_DIR"
cat >"$TMP/start.json" <<'JSON'
{"Score":520,"HighScore":400,"SkillPointsTotal":3,"SkillPointsCurrent":3,
 "UnlockedUpgrades":[false,false,false,false,false,false,false,false,false],
 "StarchartLocations":null,"StarchartObjects":null,
 "StarchartSaveData":[{"x":-9,"y":3,"Renamed":false,"ObjectType":0,"Name":"Vega's Rest","AreaName":null},
                      {"x":5,"y":7,"Renamed":false,"ObjectType":1,"Name":"Omega","AreaName":null},
                      {"x":11,"y":-4,"Renamed":false,"ObjectType":0,"Name":null,"AreaName":null}],
 "SaveTimeTicks":639090977660000000,"SaveTimeKind":"Local","GameCount":4}
JSON
run "$TMP/build.out" "$TMP/build.err" save build "$TMP/start.json" "$DASHLIGHT_DATA_DIR/save.save"
((RC == 0)) || { cat "$TMP/build.err" >&2; fail "save build exited $RC"; }
echo '{"SoundOn": 1, "TutorialSeen": 1}' >"$DASHLIGHT_DATA_DIR/prefs.json"

# tap FRAME X Y: a left click, pressed and released two frames apart.
tap() { printf '%s 6 0 %s %s 0 -\n%s 4 0 %s %s 0 -\n%s 5 0 %s %s 0 -\n' "$1" "$2" "$3" "$1" "$2" "$3" "$(($1 + 2))" "$2" "$3"; }
{
  echo "dashlight-input 1"
  tap 10 947 653    # Deutsch
  tap 40 640 497    # starchart
  tap 70 100 53     # back to the menu
  tap 90 640 389    # play
  tap 320 640 360   # the loading screen's touch
  tap 500 1227 53   # pause
  tap 560 640 504   # end the run
  tap 1200 158 202  # the first node of the first chain
  tap 1240 998 576  # evolve
  tap 1270 713 667  # double down
  tap 1800 213 667  # reborn
  tap 2050 640 360  # the loading screen's touch
  tap 2250 1227 53  # pause
  tap 2300 640 504  # end the run
  tap 2950 1160 667 # menu
} >"$TMP/flow.input"
run "$TMP/flow.out" "$TMP/flow.err" --headless -v --frames 3000 --scene 0 --size 1280x720 --replay "$TMP/flow.input"
((RC == 0)) || { cat "$TMP/flow.err" >&2; fail "the flow exited $RC"; }
tail -n 1 "$TMP/flow.out" | grep -qF '"sceneLoads":[0,3,1,2,3,1,2,0]' || fail "screens: $(tail -n 1 "$TMP/flow.out")"
[[ $(field errors "$TMP/flow.out") == 0 ]] || fail "errors in the log"
[[ $(field SkillPoint "$TMP/flow.out") == 2 ]] || fail "skill points after buying: $(field SkillPoint "$TMP/flow.out")"
[[ $(field rewards "$TMP/flow.out") == 1 ]] || fail "rewards: $(field rewards "$TMP/flow.out")"
expect_in "$TMP/flow.err" "Starchart is now True"
expect_in "$TMP/flow.err" "Starchart is now False"
run "$TMP/dump.out" "$TMP/dump.err" save dump "$DASHLIGHT_DATA_DIR/save.save"
expect_in "$TMP/dump.out" '"UnlockedUpgrades":[true,false,false,false,false,false,false,false,false]'
expect_in "$TMP/dump.out" '"SkillPointsCurrent":2'
expect_in "$TMP/dump.out" "\"Name\":\"Vega's Rest\""
