# The built-in player started on the guided tutorial plays it through: every stage is reached, in
# order, and the finished tutorial leaves for the main menu through the loading screen.
source "$(dirname "$0")/lib.bash"

run "$TMP/tut.out" "$TMP/tut.err" --headless --autoplay --scene 5 --frames 2400 --seed 7 --size 320x180
((RC == 0)) || { cat "$TMP/tut.err" >&2; fail "exit $RC"; }
log="$TMP/tut.err"
[[ -f "$DASHLIGHT_DATA_DIR/dashlight.log" ]] && log="$DASHLIGHT_DATA_DIR/dashlight.log"

grep -o 'Tutorial stage [0-9]* of [0-9]*' "$log" >"$TMP/stages" || fail "no tutorial stage started: $(tail -n 1 "$TMP/tut.out")"
stages=$(awk '{ print $3 }' "$TMP/stages" | uniq | tr '\n' ' ')
count=$(head -n 1 "$TMP/stages" | awk '{ print $5 }')
expected=$(seq -s ' ' 1 "$count")
[[ "$stages" == "$expected " ]] || fail "stages reached: $stages, expected $expected in order"
expect_in "$log" "Tutorial complete"
tail -n 1 "$TMP/tut.out" | grep -qF '"sceneLoads":[5,3,0' || fail "the tutorial did not end in the main menu: $(tail -n 1 "$TMP/tut.out")"
echo "ok"
