# A data folder that cannot be created or written: the game says so in the log, plays on, saves
# nothing, leaves the old save as it was and exits 1.
source "$(dirname "$0")/lib.bash"
touch "$TMP/plain-file"
run "$TMP/create.out" "$TMP/create.err" --headless --frames 120 --data-dir "$TMP/plain-file/data"
((RC == 1)) || { cat "$TMP/create.err" >&2; fail "an uncreatable folder exited $RC, not 1"; }
expect_in "$TMP/create.err" "The data folder cannot be written: cannot create the folder $TMP/plain-file/data"
expect_in "$TMP/create.err" "Nothing could be saved"
[[ $(field frames "$TMP/create.out") == 120 ]] || fail "the game did not play on"

# A folder with a save in it that this user may not write. Permissions do not stop root, so as root
# the run is made as nobody.
run "$TMP/first.out" "$TMP/first.err" --headless --autoplay --autoplay-mistakes 1 --runs 1 --frames 20000 \
  --size 320x180 --data-dir "$TMP/ro"
((RC == 0)) || { cat "$TMP/first.err" >&2; fail "the first run exited $RC"; }
cp "$TMP/ro/save.save" "$TMP/save.before"
as_user=()
if ((EUID == 0)); then
  command -v setpriv >/dev/null || { echo "read_only_data: ok (the read-only folder needs setpriv as root)"; exit 0; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$TMP"
fi
chmod 555 "$TMP/ro"
set +e
"${as_user[@]}" "$BIN" --headless --autoplay --autoplay-mistakes 1 --runs 1 --frames 20000 --size 320x180 \
  --data-dir "$TMP/ro" >"$TMP/ro.out" 2>"$TMP/ro.err"
RC=$?
set -e
chmod 755 "$TMP/ro"
((RC == 1)) || { cat "$TMP/ro.err" >&2; fail "a read-only folder exited $RC, not 1"; }
expect_in "$TMP/ro.err" "The data folder cannot be written: cannot write in $TMP/ro"
[[ $(field gameOvers "$TMP/ro.out") == 1 ]] || fail "the run did not play to its end"
cmp -s "$TMP/ro/save.save" "$TMP/save.before" || fail "the old save changed"
echo "read_only_data: ok"
