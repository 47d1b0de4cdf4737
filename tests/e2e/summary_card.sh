# A careless run from the game scene ends with one summary card, shown before the run hands over to
# the upgrade screen, and the summary line counts it; a run that never ends shows none.
source "$(dirname "$0")/lib.bash"

for size in 1280x720 720x1280; do
  export DASHLIGHT_DATA_DIR="$TMP/data-$size"
  run "$TMP/$size.out" "$TMP/$size.err" --headless --scene 1 --autoplay --autoplay-mistakes 0.6 --runs 1 -v \
    --size "$size"
  ((RC == 0)) || { cat "$TMP/$size.err" >&2; fail "$size: exit $RC"; }
  [[ $(field gameOvers "$TMP/$size.out") == 1 ]] || fail "$size: the run did not end: $(tail -n 1 "$TMP/$size.out")"
  [[ $(field summaryCards "$TMP/$size.out") == 1 ]] || fail "$size: expected one summary card: $(tail -n 1 "$TMP/$size.out")"
  [[ $(field scene "$TMP/$size.out") == 2 ]] || fail "$size: the run did not hand over to the upgrade screen"
  expect_in "$TMP/$size.err" "Run summary card shown: score "
  [[ $(field errors "$TMP/$size.out") == 0 ]] || fail "$size: error lines in the log"
done

export DASHLIGHT_DATA_DIR="$TMP/data-alive"
run "$TMP/alive.out" "$TMP/alive.err" --headless --scene 1 --autoplay --frames 300 --size 320x180
[[ $(field summaryCards "$TMP/alive.out") == 0 ]] || fail "a card without a game over"
echo "ok"
