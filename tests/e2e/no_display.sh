# Without a display and without --headless the binary says so and how to run headless.
source "$(dirname "$0")/lib.bash"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --frames 1 >"$TMP/out" 2>"$TMP/err"
RC=$?
set -e
((RC != 0 && RC < 128)) || { cat "$TMP/err" >&2; fail "exited $RC"; }
expect_in "$TMP/err" "no display"
expect_in "$TMP/err" "--headless"
echo "no_display: ok"
