# The data folder comes from --data-dir, else DASHLIGHT_DATA_DIR; an unreadable prefs file there is
# reported and kept aside, never dropped.
source "$(dirname "$0")/lib.bash"
mkdir -p "$TMP/env"
printf '{"SoundOn": ' >"$TMP/env/prefs.json"
DASHLIGHT_DATA_DIR="$TMP/env" run "$TMP/env.out" "$TMP/env.err" --headless --frames 30
((RC == 0)) || { cat "$TMP/env.err" >&2; fail "exited $RC"; }
expect_in "$TMP/env.err" "$TMP/env/prefs.json could not be read"
[[ -f "$TMP/env/prefs.json.unreadable-1" ]] || fail "the unreadable prefs file was not kept aside"
[[ $(cat "$TMP/env/prefs.json.unreadable-1") == '{"SoundOn": ' ]] || fail "the kept file was changed"
(($(field errors "$TMP/env.out") >= 1)) || fail "the summary counts no error"

# The command line wins over the environment.
DASHLIGHT_DATA_DIR="$TMP/other" run "$TMP/flag.out" "$TMP/flag.err" --headless --frames 30 --data-dir "$TMP/flag"
((RC == 0)) || { cat "$TMP/flag.err" >&2; fail "exited $RC"; }
[[ -d "$TMP/flag" ]] || fail "--data-dir was not used"
[[ -z "$(ls -A "$TMP/other" 2>/dev/null)" ]] || fail "DASHLIGHT_DATA_DIR was used although --data-dir was given"
echo "data_folder: ok"
