# Headless runs draw by default, on the accelerated renderer where the machine has one, or on the
# software renderer when SDL_RENDER_DRIVER asks for it; --no-draw skips drawing without changing
# the game. The summary's "draw" object says which renderer drew how many frames, and the log why.
source "$(dirname "$0")/lib.bash"

draw_field() {  # draw_field NAME FILE: a value of the summary's "draw" object
  tail -n 1 "$2" | grep -o '"draw":{[^}]*}' | grep -o "\"$1\":[^,}]*" | cut -d: -f2- | tr -d '"'
}
play() {  # play NAME [ARGS...]: 600 autoplayed frames, a data folder of its own
  local name=$1
  shift
  DASHLIGHT_DATA_DIR="$TMP/data-$name" run "$TMP/$name.out" "$TMP/$name.err" --headless --autoplay --frames 600 \
    --seed 5 --size 320x180 -v "$@"
  ((RC == 0)) || { cat "$TMP/$name.err" >&2; fail "$name: exit $RC"; }
}

play drawn
renderer=$(draw_field renderer "$TMP/drawn.out")
[[ -n "$renderer" && "$renderer" != none ]] || fail "drawn run: no renderer in $(tail -n 1 "$TMP/drawn.out")"
[[ $(draw_field frames "$TMP/drawn.out") == 600 ]] || fail "drawn run: $(tail -n 1 "$TMP/drawn.out")"
for key in medianMs p95Ms firstMedianMs lastMedianMs; do
  [[ -n $(draw_field "$key" "$TMP/drawn.out") ]] || fail "no draw $key: $(tail -n 1 "$TMP/drawn.out")"
done
expect_in "$TMP/drawn.err" "display: drawing with $renderer"

SDL_RENDER_DRIVER=software play software
[[ $(draw_field renderer "$TMP/software.out") == software ]] || fail "forced software: $(tail -n 1 "$TMP/software.out")"
expect_in "$TMP/software.err" "SDL_RENDER_DRIVER asks for the software renderer"

play skipped --no-draw
[[ $(draw_field renderer "$TMP/skipped.out") == none ]] || fail "--no-draw: $(tail -n 1 "$TMP/skipped.out")"
[[ $(draw_field frames "$TMP/skipped.out") == 0 ]] || fail "--no-draw drew: $(tail -n 1 "$TMP/skipped.out")"
# Drawing is no part of the game: the same seed ends in the same state drawn, in software, or not.
h=$(field hash "$TMP/drawn.out")
[[ $(field hash "$TMP/software.out") == "$h" && $(field hash "$TMP/skipped.out") == "$h" ]] ||
  fail "hashes differ: drawn $h, software $(field hash "$TMP/software.out"), not drawn $(field hash "$TMP/skipped.out")"
echo "drawing: ok ($renderer, $h)"
