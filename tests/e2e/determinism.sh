# Two headless runs with the same seed end in the same state; another seed may differ.
source "$(dirname "$0")/lib.bash"
for i in 1 2; do
  DASHLIGHT_DATA_DIR="$TMP/data$i" run "$TMP/out$i" "$TMP/err$i" --headless --frames 300 --seed 7
  ((RC == 0)) || { cat "$TMP/err$i" >&2; fail "headless run $i exited $RC"; }
done
[[ $(wc -l <"$TMP/out1") -ge 1 ]] || fail "no summary"
for key in frames scene hash errors; do field "$key" "$TMP/out1" >/dev/null; done
tail -n 1 "$TMP/out1" | grep -q '"sceneLoads":\[' || fail "no sceneLoads array: $(tail -n 1 "$TMP/out1")"
[[ $(field frames "$TMP/out1") == 300 ]] || fail "frames: $(field frames "$TMP/out1")"
[[ $(field errors "$TMP/out1") == 0 ]] || { cat "$TMP/err1" >&2; fail "errors were logged"; }
h1=$(field hash "$TMP/out1")
h2=$(field hash "$TMP/out2")
[[ "$h1" == "$h2" ]] || fail "same seed, different hashes: $h1 and $h2"
DASHLIGHT_DATA_DIR="$TMP/data3" run "$TMP/out3" "$TMP/err3" --headless --frames 300 --seed 8
((RC == 0)) || fail "seed 8 exited $RC"
h3=$(field hash "$TMP/out3")
[[ "$h3" != "$h1" ]] || fail "seeds 7 and 8 gave the same hash $h1"
echo "determinism: ok ($h1, seed 8: $h3)"
