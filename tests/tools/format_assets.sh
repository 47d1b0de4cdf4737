# The asset formatter: a file out of style is named by --check, rewritten once into the style (vectors
# and colours on one line, plain fields packed, key order and numbers kept), and a formatted file is
# left as it is.
#   bash tests/tools/format_assets.sh FORMAT_ASSETS
set -euo pipefail
FMT=${1:?usage: $0 FORMAT_ASSETS}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$TMP/sample.json" <<'JSON'
{"name": "Sample", "position": [
    0.5,
    -2
  ],
 "components": [{"type": "SpriteRenderer", "sprite": "sprites/glow", "color": [1.0, 0.8, 0.25, 1], "size": [1.4, 1.4],
   "orderInLayer": 2, "additive": true, "sortingLayer": "Foreground"}, {"type": "CircleCollider", "radius": 0.36000000000000004}],
 "children": [], "tag": "Ünïcode"}
JSON
cat >"$TMP/want.json" <<'JSON'
{
  "name": "Sample",
  "position": [0.5, -2],
  "components": [
    {
      "type": "SpriteRenderer", "sprite": "sprites/glow", "color": [1.0, 0.8, 0.25, 1], "size": [1.4, 1.4],
      "orderInLayer": 2, "additive": true, "sortingLayer": "Foreground"
    },
    {"type": "CircleCollider", "radius": 0.36000000000000004}
  ],
  "children": [],
  "tag": "Ünïcode"
}
JSON

set +e
"$FMT" --check "$TMP/sample.json" 2>"$TMP/err"
rc=$?
set -e
((rc == 1)) || fail "--check on a file out of style exited $rc"
grep -qF "$TMP/sample.json: not in the asset file style" "$TMP/err" || fail "--check did not name the file: $(cat "$TMP/err")"

"$FMT" "$TMP/sample.json" >/dev/null
diff -u "$TMP/want.json" "$TMP/sample.json" || fail "the formatted file is not in the style"
"$FMT" --check "$TMP/sample.json" || fail "--check refused its own output"
cp "$TMP/sample.json" "$TMP/again.json"
"$FMT" "$TMP/again.json" >/dev/null
cmp -s "$TMP/sample.json" "$TMP/again.json" || fail "formatting a formatted file changed it"
echo "format_assets: ok"
