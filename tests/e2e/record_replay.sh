# A recorded run, replayed, ends in the same state; a damaged recording is refused with its line.
source "$(dirname "$0")/lib.bash"
run "$TMP/rec.out" "$TMP/rec.err" --headless --frames 240 --seed 11 --scene 0 --record "$TMP/run.input"
((RC == 0)) || { cat "$TMP/rec.err" >&2; fail "recording run exited $RC"; }
head -n 1 "$TMP/run.input" | grep -q '^dashlight-input 1$' || fail "not a recording: $(head -n 1 "$TMP/run.input")"
expect_in "$TMP/run.input" "end 240"

# The replay takes the seed, the scene and the length of the run from the recording.
DASHLIGHT_DATA_DIR="$TMP/data2" run "$TMP/rep.out" "$TMP/rep.err" --headless --seed 99 --replay "$TMP/run.input"
((RC == 0)) || { cat "$TMP/rep.err" >&2; fail "replay exited $RC"; }
[[ $(field frames "$TMP/rep.out") == 240 ]] || fail "replay ran $(field frames "$TMP/rep.out") frames"
[[ $(field hash "$TMP/rep.out") == $(field hash "$TMP/rec.out") ]] ||
  fail "replay hash $(field hash "$TMP/rep.out") differs from the recorded run's $(field hash "$TMP/rec.out")"

# A recording with input in it replays the same way twice.
cat >"$TMP/taps.input" <<'REC'
dashlight-input 1
meta seed 3
meta scene 0
2 4 0 0x1.4p+9 0x1.68p+8 0x0p+0 -
2 5 0 0x1.4p+9 0x1.68p+8 0x0p+0 -
30 7 0 0x0p+0 0x0p+0 0x1p+0 -
end 60
REC
for i in 1 2; do
  DASHLIGHT_DATA_DIR="$TMP/taps$i" run "$TMP/taps$i.out" "$TMP/taps$i.err" --headless --replay "$TMP/taps.input"
  ((RC == 0)) || { cat "$TMP/taps$i.err" >&2; fail "replay $i of taps exited $RC"; }
done
[[ $(field hash "$TMP/taps1.out") == $(field hash "$TMP/taps2.out") ]] || fail "the same replay gave two hashes"

printf 'dashlight-input 1\n0 4 0 0x0p+0 0x0p+0 0x0p+0 -\n0 4 zero 0x0p+0 0x0p+0 0x0p+0 -\n' >"$TMP/bad.input"
run "$TMP/bad.out" "$TMP/bad.err" --headless --replay "$TMP/bad.input"
((RC != 0)) || fail "a damaged recording was accepted"
expect_in "$TMP/bad.err" "$TMP/bad.input:3:"
echo "record_replay: ok"
