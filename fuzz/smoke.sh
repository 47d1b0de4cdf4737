#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan, UBSan) in BUILD_DIR and runs all of them at once,
# each for SECONDS on its committed corpus, fuzz/corpus/<name without fuzz_>. New inputs go to a
# scratch folder, never into the corpus. Fails when a target reports a crash, a hang, a leak, an
# out-of-memory or a sanitizer error; the input that did it is kept in BUILD_DIR/findings/.
#   fuzz/smoke.sh BUILD_DIR [SECONDS]          (ctest runs it as fuzz.smoke with 30 s)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: fuzz/smoke.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.smoke: clang++ is missing; scripts/install-deps --test installs it" >&2
  exit 1
fi
mkdir -p "$build"
build=$(cd "$build" && pwd)
cd "$src"
if ! { cmake --preset fuzz -B "$build" && cmake --build "$build" --target fuzzers; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  echo "fuzz.smoke: building the fuzz targets failed (log: $build/build.log)" >&2
  exit 1
fi

rm -rf "$build/smoke" "$build/findings"
mkdir -p "$build/smoke" "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
names=()
pids=()
for exe in "$build"/fuzz/fuzz_*; do
  [[ -x "$exe" ]] || continue
  name=$(basename "$exe")
  short=${name#fuzz_}
  corpus=()
  [[ -d "$src/fuzz/corpus/$short" ]] && corpus=("$src/fuzz/corpus/$short")
  dict=()
  [[ -f "$src/fuzz/$short.dict" ]] && dict=("-dict=$src/fuzz/$short.dict")
  mkdir -p "$build/smoke/$short"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$short-" "${dict[@]}" "$build/smoke/$short" "${corpus[@]}" \
    >"$build/smoke/$short.log" 2>&1 &
  names+=("$short")
  pids+=($!)
done
if [[ ${#names[@]} -eq 0 ]]; then
  echo "fuzz.smoke: no fuzz targets were built" >&2
  exit 1
fi

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/smoke/$name.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz.smoke: $name clean, ${runs:-?} executions in ${seconds} s"
  else
    failed=1
    echo "fuzz.smoke: $name FAILED; its log ends:" >&2
    tail -n 60 "$log" >&2
    ls "$build"/findings/"$name"-* 2>/dev/null | sed 's/^/fuzz.smoke: finding /' >&2 || true
  fi
done
exit $failed
