# --frame-time sets the fixed clock's frame: values out of (0, frame cap] are refused, and the game
# plays alike at every frame time up to the cap: dashes end, hits stay in proportion to dashes.
source "$(dirname "$0")/lib.bash"

for bad in 0 -0.1 0.34 1 abc 0.25s nan; do
  run "$TMP/bad.out" "$TMP/bad.err" --headless --frames 5 --frame-time "$bad"
  ((RC == 2)) || fail "--frame-time $bad: exit $RC, expected 2"
  expect_in "$TMP/bad.err" "--frame-time"
done

# total NAME: a since-launch counter of the summary
total() { field "$1" "$TMP/$2.out"; }

# 45 seconds of game time at each frame time, the menus on the way in included.
for ft in 0.004166666666666667 0.016666666666666666 0.25 0.3333333333333333; do
  frames=$(awk -v t="$ft" 'BEGIN { printf "%d", 45 / t + 0.5 }')
  export DASHLIGHT_DATA_DIR="$TMP/data-$ft"
  run "$TMP/$ft.out" "$TMP/$ft.err" --headless --autoplay --frame-time "$ft" --frames "$frames" --seed 7 --size 320x180 --quiet
  ((RC == 0)) || { cat "$TMP/$ft.err" >&2; fail "$ft: exit $RC"; }
  jumps=$(total jumpsTotal "$ft") hits=$(total hitsTotal "$ft")
  ((jumps >= 10)) || fail "frame time $ft: $jumps jumps in 45 s"
  ((hits >= 5 && hits <= 10 * jumps)) || fail "frame time $ft: $hits hits for $jumps jumps"
done

# The slow window of the software renderer, a long run: the dash ends, so hits follow jumps.
export DASHLIGHT_DATA_DIR="$TMP/data-slow"
run "$TMP/slow.out" "$TMP/slow.err" --headless --autoplay --frame-time 0.25 --frames 2400 --seed 7 --size 320x180 --quiet
((RC == 0)) || { cat "$TMP/slow.err" >&2; fail "slow: exit $RC"; }
jumps=$(total jumpsTotal slow) hits=$(total hitsTotal slow)
((jumps >= 20 && hits <= 10 * jumps)) || fail "0.25 s frames: $jumps jumps, $hits hits"
(($(total hits slow) <= 10 * ($(total jumps slow) + 1))) || fail "0.25 s frames: one figure hits on and on: $(tail -n 1 "$TMP/slow.out")"

# A recording keeps its frame time: the replay plays the same frames.
export DASHLIGHT_DATA_DIR="$TMP/data-rec"
run "$TMP/rec.out" "$TMP/rec.err" --headless --autoplay --frame-time 0.25 --frames 300 --seed 7 --size 320x180 --record "$TMP/run.rec" --quiet
((RC == 0)) || { cat "$TMP/rec.err" >&2; fail "record: exit $RC"; }
export DASHLIGHT_DATA_DIR="$TMP/data-replay"
run "$TMP/replay.out" "$TMP/replay.err" --headless --replay "$TMP/run.rec" --quiet
((RC == 0)) || { cat "$TMP/replay.err" >&2; fail "replay: exit $RC"; }
[[ $(field hash "$TMP/rec.out") == $(field hash "$TMP/replay.out") ]] || fail "the replay of a 0.25 s run differs"
echo "ok"
