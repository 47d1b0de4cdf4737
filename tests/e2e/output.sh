# What a run says and where: the terminal hears only warnings and errors, the log file in the data
# folder keeps the run's info lines (the run before as dashlight.log.1), -v and -vv add info and debug
# lines to the terminal, --quiet silences it but not the file; the release flavour shows no test
# advertisement, its requests fail to load as off line and the flow goes on as in development.
source "$(dirname "$0")/lib.bash"
LOG="$DASHLIGHT_DATA_DIR/dashlight.log"

run "$TMP/clean.out" "$TMP/clean.err" --headless --autoplay --frames 3000 --seed 7 --size 320x180
((RC == 0)) || { cat "$TMP/clean.err" >&2; fail "the clean run exited $RC"; }
[[ ! -s "$TMP/clean.err" ]] || { cat "$TMP/clean.err" >&2; fail "a clean run printed on stderr"; }
expect_in "$LOG" "info    Loaded Score: 0"
expect_in "$LOG" "info    gameStart ran successfully."
expect_in "$LOG" "development flavour"
grep -q "Orientation:" "$LOG" && fail "per-frame debug lines reached the log file"
[[ $(field flavour "$TMP/clean.out") == development ]] || fail "the summary names another flavour"

run "$TMP/quiet.out" "$TMP/quiet.err" --headless --frames 60 --quiet
((RC == 0)) || fail "--quiet exited $RC"
[[ ! -s "$TMP/quiet.err" ]] || fail "--quiet printed on stderr"
expect_in "$LOG" "Loaded Score: 0"
expect_in "$LOG.1" "gameStart ran successfully."

run "$TMP/v.out" "$TMP/v.err" --headless --frames 60 -v
expect_in "$TMP/v.err" "Loaded Score: 0"
grep -q "Orientation:" "$TMP/v.err" && fail "-v showed debug lines"
run "$TMP/vv.out" "$TMP/vv.err" --headless --frames 60 -vv
expect_in "$TMP/vv.err" "debug: Orientation:"

run "$TMP/version.out" "$TMP/version.err" --version
((RC == 0)) || fail "--version exited $RC"
grep -qE '^dashlight [0-9.]+ \((development|release) build\)$' "$TMP/version.out" ||
  fail "--version printed: $(cat "$TMP/version.out")"

# Two runs each: the same frames go by in both flavours; only development shows the test advertisement.
for flavour in development release; do
  run "$TMP/$flavour.out" "$TMP/$flavour.err" --headless "--$flavour" --autoplay --autoplay-mistakes 1 --runs 2 \
    --frames 30000 --size 320x180 --data-dir "$TMP/$flavour"
  ((RC == 0)) || { cat "$TMP/$flavour.err" >&2; fail "$flavour exited $RC"; }
  [[ $(field flavour "$TMP/$flavour.out") == "$flavour" ]] || fail "$flavour: the summary names another flavour"
  [[ $(field runs "$TMP/$flavour.out") == 2 ]] || fail "$flavour: the second run never started"
  expect_in "$TMP/$flavour/dashlight.log" "$flavour flavour"
done
[[ $(field shown "$TMP/development.out") -ge 1 ]] || fail "development showed no test advertisement"
[[ $(field shown "$TMP/release.out") == 0 ]] || fail "release showed a test advertisement"
[[ $(field failedToLoad "$TMP/release.out") -ge 1 ]] || fail "release: no advertisement failed to load"
# A run counts once the upgrade screen takes over: the shown test advertisement may hold the
# development flow up a little, the failed ones must not hold the release flow up at all.
(($(field frames "$TMP/release.out") <= $(field frames "$TMP/development.out"))) ||
  fail "the failed advertisements held the release flow up"
echo "output: ok"
