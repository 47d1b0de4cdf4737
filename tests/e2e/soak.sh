# A short soak: the built-in player, careless enough that runs are short, plays five runs from the
# menu through every screen it reaches (tutorial offer, loading screen, game, upgrade screen) with
# no crash and no error line in the log. tools/soak.sh runs the long version.
source "$(dirname "$0")/lib.bash"

run "$TMP/soak.out" "$TMP/soak.err" --headless --autoplay --autoplay-mistakes 0.6 --runs 5 --seed 3 --size 320x180
((RC == 0)) || { tail -n 20 "$TMP/soak.err" >&2; fail "exit $RC"; }
summary=$(tail -n 1 "$TMP/soak.out")
[[ $(field gameOvers "$TMP/soak.out") == 5 ]] || fail "expected five ended runs: $summary"
[[ $(field errors "$TMP/soak.out") == 0 ]] || { grep -i error "$TMP/soak.err" | head >&2; fail "error lines in the log: $summary"; }
for scene in 5 3 1 2; do
  grep -qE "\"sceneLoads\":\[[0-9,]*\b$scene\b" <<<"$summary" || fail "never reached scene $scene: $summary"
done
echo "soak: ok ($(field peakMemoryKB "$TMP/soak.out") KiB peak)"
