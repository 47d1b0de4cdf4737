# A figure left standing in the game scene dies; whatever the advertisement does (shown, no fill,
# never answering, refusing to show) the run is saved and the upgrade screen follows: the death
# screen never hangs.
source "$(dirname "$0")/lib.bash"

for outcome in show fail silent fail-show; do
  export DASHLIGHT_DATA_DIR="$TMP/data-$outcome"
  run "$TMP/$outcome.out" "$TMP/$outcome.err" --headless --scene 1 --frames 6000 --size 320x180 --ads "$outcome"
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
echo "ok"
