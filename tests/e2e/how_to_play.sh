# "How to play" from the main menu and from the pause overlay of a run, on a 1280x720 window: the
# pages open, five taps go through them, and the last one goes back to where they were opened (the
# menu, or the paused run with its overlay, whose figure never took the taps as dashes).
source "$(dirname "$0")/lib.bash"
mkdir -p "$DASHLIGHT_DATA_DIR"
echo '{"SoundOn": 1, "TutorialSeen": 1}' >"$DASHLIGHT_DATA_DIR/prefs.json"

# tap FRAME X Y: a left click, pressed and released two frames apart.
tap() { printf '%s 6 0 %s %s 0 -\n%s 4 0 %s %s 0 -\n%s 5 0 %s %s 0 -\n' "$1" "$2" "$3" "$1" "$2" "$3" "$(($1 + 2))" "$2" "$3"; }
pages() { for f in "$@"; do tap "$f" 640 360; done; }

{
  echo "dashlight-input 1"
  tap 10 640 583 # HOW TO PLAY
  pages 40 60 80 100 120
} >"$TMP/menu.input"
run "$TMP/menu.out" "$TMP/menu.err" --headless --frames 160 --scene 0 --size 1280x720 --replay "$TMP/menu.input" -v \
  --screenshot "$TMP/page.png" --at-frame 50
((RC == 0)) || { cat "$TMP/menu.err" >&2; fail "the menu's how to play exited $RC"; }
tail -n 1 "$TMP/menu.out" | grep -qF '"sceneLoads":[0,4,0]' || fail "screens: $(tail -n 1 "$TMP/menu.out")"
[[ $(field scene "$TMP/menu.out") == 0 ]] || fail "ended in scene $(field scene "$TMP/menu.out"), not the menu"
[[ $(field errors "$TMP/menu.out") == 0 ]] || fail "errors in the log"
expect_in "$TMP/menu.err" "How to play: opened"
[[ -s "$TMP/page.png" ]] || fail "no screenshot of a page"

# Four taps leave the pages open; the fifth closes them over the still paused run.
{
  echo "dashlight-input 1"
  tap 30 1227 53 # pause
  tap 60 640 612 # HOW TO PLAY
  pages 90 110 130 150
} >"$TMP/pause4.input"
run "$TMP/pause4.out" "$TMP/pause4.err" --headless --frames 200 --scene 1 --size 1280x720 --replay "$TMP/pause4.input" -v
((RC == 0)) || { cat "$TMP/pause4.err" >&2; fail "the pause's how to play exited $RC"; }
grep -qF "How to play: opened over the screen" "$TMP/pause4.err" || fail "the pages did not open"
grep -qF "How to play: closed" "$TMP/pause4.err" && fail "four taps closed five pages"

{
  echo "dashlight-input 1"
  tap 30 1227 53 # pause
  tap 60 640 612 # HOW TO PLAY
  pages 90 110 130 150 170
  tap 220 640 396 # RESUME, on the pause overlay the pages went back to
} >"$TMP/pause.input"
run "$TMP/pause.out" "$TMP/pause.err" --headless --frames 200 --scene 1 --size 1280x720 --replay "$TMP/pause.input" -v \
  --screenshot "$TMP/back.png" --at-frame 195
((RC == 0)) || { cat "$TMP/pause.err" >&2; fail "the pause's how to play exited $RC"; }
expect_in "$TMP/pause.err" "How to play: closed"
tail -n 1 "$TMP/pause.out" | grep -qF '"sceneLoads":[1]' || fail "screens: $(tail -n 1 "$TMP/pause.out")"
[[ $(field gameState "$TMP/pause.out") == 1 ]] || fail "the run did not go on"
[[ $(field jumps "$TMP/pause.out") == 0 ]] || fail "the figure dashed on the pages' taps"
[[ $(field errors "$TMP/pause.out") == 0 ]] || fail "errors in the log"

run "$TMP/resume.out" "$TMP/resume.err" --headless --frames 260 --scene 1 --size 1280x720 --replay "$TMP/pause.input" -v
[[ $(field gameState "$TMP/resume.out") == 1 ]] || fail "the run did not go on after resuming"
echo "how_to_play: ok"
