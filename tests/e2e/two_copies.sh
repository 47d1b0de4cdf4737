# One running copy per data folder: a second copy on the same folder says so and exits 1 before it
# touches anything, the first one's progress is all in the save, and a copy that was killed never
# blocks the next one.
source "$(dirname "$0")/lib.bash"
D="$DASHLIGHT_DATA_DIR"
wait_for_lock() {  # the holder writes its process id into the lock file once it holds it
  for _ in $(seq 200); do
    [[ -s "$D/dashlight.lock" ]] && return 0
    sleep 0.05
  done
  fail "the first copy never took the data folder"
}

"$BIN" --headless --autoplay --autoplay-mistakes 0.6 --runs 2 --frames 40000 --seed 3 --size 320x180 \
  >"$TMP/first.out" 2>"$TMP/first.err" &
first=$!
wait_for_lock
for i in 1 2; do
  run "$TMP/second.out" "$TMP/second.err" --headless --autoplay --frames 600 --size 320x180
  ((RC == 1)) || { kill "$first"; fail "copy $((i + 1)) exited $RC, not 1"; }
  expect_in "$TMP/second.err" "is in use by another running copy"
  [[ ! -s "$TMP/second.out" ]] || fail "copy $((i + 1)) printed a summary: it ran"
done
set +e
wait "$first"
RC=$?
set -e
((RC == 0)) || { cat "$TMP/first.err" >&2; fail "the first copy exited $RC"; }
[[ ! -e "$D/dashlight.log.1" ]] || fail "a second copy started a log of its own"
ls "$D" | grep -q '\.tmp-' && fail "temporary files were left behind: $(ls "$D")"
run "$TMP/dump.out" "$TMP/dump.err" save dump "$D/save.save"
[[ $(field GameCount "$TMP/dump.out") == 2 ]] || fail "the save does not hold both runs: $(cat "$TMP/dump.out")"
# The save holds the score the first copy ended with (written as the shortest float text).
awk -v a="$(field score "$TMP/first.out")" -v b="$(field Score "$TMP/dump.out")" \
  'BEGIN { d = a - b; exit !(d < 0.001 && d > -0.001 && a > 0) }' ||
  fail "the save's score $(field Score "$TMP/dump.out") is not the first copy's $(field score "$TMP/first.out")"

# A copy killed outright leaves its lock file, but not its lock.
: >"$D/dashlight.lock"
"$BIN" --headless --frames 1000000 >"$TMP/killed.out" 2>"$TMP/killed.err" &
killed=$!
wait_for_lock
kill -9 "$killed"
wait "$killed" 2>/dev/null || true
run "$TMP/next.out" "$TMP/next.err" --headless --frames 30
((RC == 0)) || { cat "$TMP/next.err" >&2; fail "the copy after a killed one exited $RC"; }
echo "two_copies: ok"
