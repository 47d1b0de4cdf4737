# The layering check on a small tree: an upward include is named with its file and line, a listed
# exception passes, the engine may never include the game (listed or not), a file outside every
# group is named, and the tree passes once the wrong includes are gone.
#   bash tests/tools/check_layers.sh CHECK_LAYERS
set -euo pipefail
CHECK=${1:?usage: $0 CHECK_LAYERS}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$TMP/docs" "$TMP/engine/core" "$TMP/game/low" "$TMP/game/high" "$TMP/game/other" "$TMP/app"
cat >"$TMP/docs/architecture.md" <<'MD'
# Layers

```layers
engine
game/low
game/high
game
app
```

- `game/low/allowed.cpp -> game/high`: the low part must call the high one here.
- `engine -> game/low`: listed, but the engine may never include the game.

## Next
- `game/low -> game/high`: below the next heading, so not an exception.
MD
printf '#pragma once\n' >"$TMP/engine/core/a.h"
printf '#include "engine/core/a.h"\n#include "game/low/x.h"\n' >"$TMP/engine/core/b.cpp"
printf '#pragma once\n#include "engine/core/a.h"\n' >"$TMP/game/low/x.h"
printf '#include "game/low/x.h"\n\n#include "game/high/h.h"\n' >"$TMP/game/low/bad.cpp"
printf '#include "game/high/h.h"\n' >"$TMP/game/low/allowed.cpp"
printf '#pragma once\n#include "game/low/x.h"\n#include "x.h"\n' >"$TMP/game/high/h.h"
printf '#pragma once\n' >"$TMP/game/high/x.h"
printf '#include "game/setup.h"\n' >"$TMP/game/other/z.cpp"
printf '#pragma once\n#include "game/high/h.h"\n' >"$TMP/game/setup.h"
printf '#include "game/setup.h"\n#include "game/low/x.h"\n' >"$TMP/app/main.cpp"

set +e
"$CHECK" "$TMP" 2>"$TMP/err"
rc=$?
set -e
[ "$rc" = 1 ] || fail "a tree with upward includes exits $rc, not 1"
grep -q '^game/low/bad.cpp:3: includes "game/high/h.h": game/low is below game/high' "$TMP/err" ||
  fail "the upward include is not named with its file and line: $(cat "$TMP/err")"
grep -q '^engine/core/b.cpp:2: includes "game/low/x.h": engine is below game/low (the engine never' "$TMP/err" ||
  fail "the engine including the game is not named: $(cat "$TMP/err")"
grep -q '^game/other/z.cpp: is in no group' "$TMP/err" || fail "the file outside every group is not named"
if grep -q 'allowed.cpp\|game/high/h.h:\|game/setup.h:\|app/main.cpp' "$TMP/err"; then
  fail "an exception or a downward include is named: $(cat "$TMP/err")"
fi
[ "$(grep -c ':[0-9]*: includes' "$TMP/err")" = 2 ] || fail "not exactly the two upward includes: $(cat "$TMP/err")"

# Without the wrong includes the tree passes; the engine's exception, now unused, is only a warning.
rm "$TMP/game/low/bad.cpp" "$TMP/engine/core/b.cpp" "$TMP/game/other/z.cpp"
"$CHECK" "$TMP" 2>"$TMP/err" || fail "a tree without upward includes fails: $(cat "$TMP/err")"
grep -q 'warning: the exception engine -> game/low allows no include any more' "$TMP/err" ||
  fail "the unused exception is not named"

# A block that is missing is a usage error, not a pass.
printf '# No layers here\n' >"$TMP/docs/architecture.md"
set +e
"$CHECK" "$TMP" 2>"$TMP/err"
rc=$?
set -e
[ "$rc" = 2 ] || fail "a missing layers block exits $rc, not 2"
echo "check-layers: ok"
