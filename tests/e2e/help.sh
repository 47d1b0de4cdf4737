# --help lists every option and exits 0.
source "$(dirname "$0")/lib.bash"
run "$TMP/out" "$TMP/err" --help
((RC == 0)) || fail "--help exited $RC"
for opt in --headless --frames --seed --scene --data-dir --development --release --record --replay; do
  expect_in "$TMP/out" "$opt"
done
run "$TMP/out" "$TMP/err" --no-such-option
((RC != 0)) || fail "an unknown option was accepted"
echo "help: ok"
