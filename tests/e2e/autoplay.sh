# The built-in player gets from the upgrade screen through the loading screen into a run and plays
# it: it dashes and hits enemies. The same seed plays the same game.
source "$(dirname "$0")/lib.bash"

play() {  # play NAME: 1500 frames from the upgrade screen, in a data folder of its own
  export DASHLIGHT_DATA_DIR="$TMP/data-$1"
  run "$TMP/$1.out" "$TMP/$1.err" --headless -v --autoplay --scene 2 --frames 1500 --seed 7 --size 320x180
  ((RC == 0)) || { cat "$TMP/$1.err" >&2; fail "$1: exit $RC"; }
}
play first
tail -n 1 "$TMP/first.out" | grep -qF '"sceneLoads":[2,3,1' || fail "no way into the game: $(tail -n 1 "$TMP/first.out")"
[[ $(field scene "$TMP/first.out") == 1 ]] || fail "not in the game scene: $(tail -n 1 "$TMP/first.out")"
(( $(field hits "$TMP/first.out") >= 3 )) || fail "hardly any hits: $(tail -n 1 "$TMP/first.out")"
expect_in "$TMP/first.err" "gameStart ran successfully."

play second
[[ $(field hash "$TMP/first.out") == $(field hash "$TMP/second.out") ]] || fail "two plays with one seed differ"
echo "ok"
