#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz with clang and runs each for the given number of seconds,
# starting from the sample datafiles. Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTREMORA_BUILD_GUI=OFF -DTREMORA_BUILD_TESTS=OFF -DTREMORA_BUILD_FUZZ=ON -DTREMORA_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
scripts/check-packages.sh "$build"
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -f tests/lsan.supp ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi

# Seeds: tests/fuzz/seeds/<target>/ when present, and the samples of the target's datafile kind.
seeds_for() {
  case "$1" in
    fuzz_measurement_datafile) ls resources/samples/*.cd5 2>/dev/null || true ;;
    fuzz_legacy_datafile) ls resources/samples/*.cd3 2>/dev/null || true ;;
    fuzz_log_datafile) ls resources/samples/*.cd8 2>/dev/null || true ;;
  esac
  if [ -d "tests/fuzz/seeds/$1" ]; then
    find "tests/fuzz/seeds/$1" -type f
  fi
}

for source in tests/fuzz/fuzz_*.cpp; do
  target="$(basename "$source" .cpp)"
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  for seed in $(seeds_for "$target"); do
    cp -f "$seed" "$corpus/"
  done
  echo "Fuzzing $target for ${seconds}s"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len=262144 -print_final_stats=0 "$corpus" 2>"$build/$target.log" || {
    tail -n 60 "$build/$target.log"
    echo "Fuzz target $target failed; see $build/$target.log" >&2
    exit 1
  }
done
