#!/usr/bin/env bash
# Records the committed replay again, on purpose, after a change to the simulation: 30 s of the game
# scene played by the built-in player, and the state hash it ends in.
#   tools/record-golden-replay.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/release/dashlight}
DIR=tests/data/replays
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
mkdir -p "$DIR"
# The development flavour, as the test suite that plays it back.
"$BIN" --headless --development --scene 1 --seed 7 --frames 1800 --size 320x180 --autoplay --quiet \
  --data-dir "$DATA" --record "$DIR/golden-run.input" | tail -n 1 | grep -o '"hash":"[^"]*"' | cut -d'"' -f4 \
  >"$DIR/golden-run.hash"
echo "recorded $DIR/golden-run.input, hash $(cat "$DIR/golden-run.hash")"
