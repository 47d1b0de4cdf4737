# The committed recording replays to the committed state hash. Any change to the simulation shows up
# here: if the change is meant, record again with tools/record-golden-replay.sh and commit both files.
source "$(dirname "$0")/lib.bash"
REC="$SRC/tests/data/replays/golden-run.input"
WANT=$(cat "$SRC/tests/data/replays/golden-run.hash")
run "$TMP/rep.out" "$TMP/rep.err" --headless --quiet --replay "$REC"
((RC == 0)) || { cat "$TMP/rep.err" >&2; fail "replay exited $RC"; }
[[ $(field frames "$TMP/rep.out") == 1800 ]] || fail "replay ran $(field frames "$TMP/rep.out") frames"
GOT=$(field hash "$TMP/rep.out")
[[ "$GOT" == "$WANT" ]] ||
  fail "the committed replay ends in state $GOT, not $WANT: the simulation changed (record again on purpose with tools/record-golden-replay.sh)"
[[ $(field errors "$TMP/rep.out") == 0 ]] || fail "the replay logged errors"
echo "golden_replay: ok"
