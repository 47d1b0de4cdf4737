# Every value the command line refuses is a usage error: exit 2, nothing on stdout, one line on
# stderr naming the option; nothing runs.
source "$(dirname "$0")/lib.bash"
# option | the arguments
cases=(
  "--frames|--frames -1"
  "--frames|--frames -5"
  "--frames|--frames 99999999999999999999999"
  "--frames|--frames abc"
  "--runs|--runs -7"
  "--runs|--runs 0"
  "--seed|--seed abc"
  "--seed|--seed -1"
  "--seed|--seed 99999999999999999999999"
  "--size|--size 0x0"
  "--size|--size 100000x100000"
  "--size|--size 4294967297x4294967297"
  "--size|--size 16384x16384"
  "--size|--size 1280"
  "--size|--size -5x10"
  "--scene|--scene 9"
  "--scene|--scene -1"
  "--at-frame|--screenshot $TMP/s.png --at-frame -3"
  "--at-frame|--screenshot $TMP/s.png --at-frame 0"
  "--at-frame|--screenshot $TMP/s.png --at-frame 50 --frames 5"
  "--screenshot|--at-frame 5"
  "--autoplay-mistakes|--autoplay-mistakes 2"
  "--ads|--ads sometimes"
  "--release|--release --development"
  "--quiet|--quiet -v"
  "--no-such-option|--no-such-option"
)
for c in "${cases[@]}"; do
  option=${c%%|*}
  read -r -a args <<<"${c#*|}"
  run "$TMP/out" "$TMP/err" --headless "${args[@]}"
  ((RC == 2)) || fail "${args[*]}: exited $RC, not 2"
  [[ ! -s "$TMP/out" ]] || fail "${args[*]}: printed on stdout"
  (($(wc -l <"$TMP/err") == 1)) || { cat "$TMP/err" >&2; fail "${args[*]}: not one line on stderr"; }
  expect_in "$TMP/err" "$option"
done
[[ ! -e "$DASHLIGHT_DATA_DIR" ]] || fail "a refused command line touched the data folder"
echo "bad_arguments: ok"
