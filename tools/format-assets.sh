#!/usr/bin/env bash
# Rewrites the asset files in their readable style (vectors and colours on one line, small components
# on one line; see tools/format_assets.cpp). Deterministic and idempotent: run it after merging or
# editing assets, and commit its output on its own.
#   tools/format-assets.sh [--check] [PATH...]     (default: assets/; PRESET=release)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PRESET=${PRESET:-release}
cmake --build --preset "$PRESET" --target format-assets >/dev/null
args=("$@")
paths=0
for a in "${args[@]}"; do [[ "$a" == --* ]] || paths=1; done
((paths)) || args+=("$ROOT/assets")
exec "$ROOT/build/$PRESET/format-assets" "${args[@]}"
