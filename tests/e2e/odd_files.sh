# Something odd where the save or the preferences should be (a named pipe, a link to /dev/zero, a
# huge file): the game starts at once and plays, reports the file and keeps it aside. An output
# that cannot be written fails the run with its path and the reason.
source "$(dirname "$0")/lib.bash"
# file | what stands there | what the log says of it
cases=(
  "save.save|fifo|a named pipe"
  "save.save|zero|a character device"
  "prefs.json|fifo|a named pipe"
  "prefs.json|zero|a character device"
  "prefs.json|huge|larger than stored preferences can be"
  "save.save|huge|larger than a save can be"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file kind said <<<"$c"
  dir="$TMP/$file-$kind"
  mkdir -p "$dir"
  case $kind in
    fifo) mkfifo "$dir/$file" ;;
    zero) ln -s /dev/zero "$dir/$file" ;;
    huge) printf '{"SoundOn": 1' >"$dir/$file" && truncate -s 200M "$dir/$file" ;;
  esac
  # A start that hangs is cut off (exit 124) and fails the case.
  set +e
  timeout 60 "$BIN" --headless --autoplay --frames 300 --seed 7 --size 320x180 --data-dir "$dir" \
    >"$TMP/out" 2>"$TMP/err"
  RC=$?
  set -e
  ((RC == 0)) || { cat "$TMP/err" >&2; fail "$file as $kind: exited $RC"; }
  expect_in "$TMP/err" "$said"
  [[ -e "$dir/$file.unreadable-1" || -L "$dir/$file.unreadable-1" ]] || fail "$file as $kind: not kept aside"
  [[ -f "$dir/$file" ]] || fail "$file as $kind: no good file written in its place"
  [[ $(field frames "$TMP/out") == 300 ]] || fail "$file as $kind: the game did not play"
done

# Every file of the folder odd at once, the log, the lock and the service files too: the game still
# plays, and nothing it writes is lost on a pipe or a device.
for kind in fifo zero; do
  dir="$TMP/all-$kind"
  mkdir -p "$dir"
  for file in save.save save.save.bak prefs.json analytics.jsonl game-services.json dashlight.log dashlight.lock; do
    if [[ $kind == fifo ]]; then mkfifo "$dir/$file"; else ln -s /dev/zero "$dir/$file"; fi
  done
  set +e
  timeout 60 "$BIN" --headless --autoplay --frames 300 --seed 7 --size 320x180 --data-dir "$dir" \
    >"$TMP/out" 2>"$TMP/err"
  RC=$?
  set -e
  ((RC == 0)) || { cat "$TMP/err" >&2; fail "every file as $kind: exited $RC"; }
  expect_in "$TMP/err" "Analytics event not written"
  [[ -f "$dir/dashlight.log" && -f "$dir/save.save" ]] || fail "every file as $kind: no log or save written"
done

# Outputs that cannot be written: a path under a plain file, a full device.
touch "$TMP/plain-file"
outputs=(
  "$TMP/plain-file/shot.png|--screenshot $TMP/plain-file/shot.png --at-frame 10"
  "$TMP/plain-file/shot.png|--screenshot $TMP/plain-file/shot.png"
  "/dev/full|--screenshot /dev/full"
  "/dev/full|--record /dev/full"
  "$TMP/plain-file/run.input|--record $TMP/plain-file/run.input"
)
for c in "${outputs[@]}"; do
  path=${c%%|*}
  read -r -a args <<<"${c#*|}"
  run "$TMP/out" "$TMP/err" --headless --frames 30 "${args[@]}"
  ((RC != 0)) || fail "${args[*]}: a failed output exited 0"
  expect_in "$TMP/err" "$path"
done
# A picture the run never reaches (a replay shorter than --at-frame) is missing, and says so.
run "$TMP/rec.out" "$TMP/rec.err" --headless --frames 20 --record "$TMP/short.input"
((RC == 0)) || fail "recording exited $RC"
run "$TMP/out" "$TMP/err" --headless --replay "$TMP/short.input" --screenshot "$TMP/late.png" --at-frame 100
((RC == 1)) || fail "an unreached --at-frame exited $RC, not 1"
expect_in "$TMP/err" "before --at-frame 100"
[[ ! -e "$TMP/late.png" ]] || fail "a screenshot appeared anyway"
echo "odd_files: ok"
