# Shared by the end-to-end scripts (sourced, not a test itself). Each script runs as
#   bash tests/e2e/NAME.sh BINARY SOURCE_DIR
# and fails with a message on the first broken expectation.
set -euo pipefail
BIN=${1:?usage: $0 BINARY SOURCE_DIR}
SRC=${2:?usage: $0 BINARY SOURCE_DIR}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# A fresh data folder per script, so no run reads another's save or preferences.
export DASHLIGHT_DATA_DIR="$TMP/data"
unset DASHLIGHT_ASSETS
# The suite plays the development flavour unless a script asks for the other.
export DASHLIGHT_FLAVOUR=${DASHLIGHT_FLAVOUR:-development}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run OUT ERR ARGS...: runs the binary, keeps stdout and stderr, sets RC (never a signal: a crash fails).
run() {
  local out=$1 err=$2
  shift 2
  set +e
  "$BIN" "$@" >"$out" 2>"$err"
  RC=$?
  set -e
  if ((RC >= 128)); then
    cat "$err" >&2
    fail "dashlight $* died with signal $((RC - 128))"
  fi
}

# The summary is the last line of stdout; field NAME FILE prints one of its plain values.
field() {
  local v
  v=$(tail -n 1 "$2" | grep -o "\"$1\":[^,}]*" | head -n 1 | cut -d: -f2- | tr -d '"')
  [[ -n "$v" ]] || fail "no \"$1\" in the summary: $(tail -n 1 "$2")"
  echo "$v"
}

expect_in() {  # expect_in FILE TEXT
  grep -qF -- "$2" "$1" || { cat "$1" >&2; fail "expected \"$2\" in $(basename "$1")"; }
}
