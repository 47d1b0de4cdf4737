#!/usr/bin/env bash
# The long soak: RUNS unattended runs (default 200) in one process, by the built-in player playing
# carelessly enough that runs are short. Prints the summary of a 10-run and of the full soak, whose
# peakMemoryKB figures show whether memory grows from run to run. With the asan preset's binary,
# any sanitizer report fails the run.
#   tools/soak.sh [BINARY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/asan/dashlight}
RUNS=${2:-200}
# A copy of the data, so editing assets during a long soak cannot change what it plays.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r assets "$WORK/assets"
# Mesa's GL driver leaks a little at exit from libraries it has already unloaded, which the leak
# checker can neither name nor suppress; the soak draws with SDL's software renderer instead (the
# game is the same on both: the same hash), unless SDL_RENDER_DRIVER says otherwise.
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
for n in 10 "$RUNS"; do
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1} \
    "$BIN" --assets "$WORK/assets" --headless --autoplay --autoplay-mistakes 0.6 --runs "$n" --seed 3 \
    --size 320x180 --data-dir "$WORK/data$n" --quiet | tail -n 1 | sed -E 's/"sceneLoads":\[[^]]*\],//' | cut -c1-600
done
