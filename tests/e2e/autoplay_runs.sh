# Left alone from the menu, the built-in player plays run after run: through the tutorial offer,
# into the game, to a game over, the upgrade screen and the next run.
source "$(dirname "$0")/lib.bash"

run "$TMP/runs.out" "$TMP/runs.err" --headless --autoplay --frames 36000 --seed 7 --size 320x180
((RC == 0)) || { cat "$TMP/runs.err" >&2; fail "exit $RC"; }
summary=$(tail -n 1 "$TMP/runs.out")
(( $(field runs "$TMP/runs.out") >= 2 )) || fail "fewer than two runs: $summary"
(( $(field gameOvers "$TMP/runs.out") >= 1 )) || fail "no run ended: $summary"
grep -qF '"sceneLoads":[0,' <<<"$summary" || fail "did not start at the menu: $summary"
grep -qF ',2,3,1' <<<"$summary" || fail "never went from the upgrade screen to the next run: $summary"
echo "ok"
