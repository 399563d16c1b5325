#!/usr/bin/env bash
# Runs the whole test suite N times in a Release build and in the sanitizer build of ./test, every other run
# while a parallel build loads the machine, and lists every test that failed at least once.
# Usage: scripts/flaky.sh N [release|sanitize]...   (both builds by default)
# Exit status: 0 when no test failed, 1 when some did, 2 for a usage error.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/flaky.sh N [release|sanitize]..." >&2
  exit 2
fi
shift
kinds=("$@")
if [ ${#kinds[@]} -eq 0 ]; then
  kinds=(release sanitize)
fi

source scripts/packages.sh
tremora_install_packages

jobs=$(nproc)
# intercept_tls_get_addr=0: the sanitizer runtime of this compiler misreads the dynamic thread-local blocks that
# the print support plugin's libraries leave behind, and its leak checker then crashes at the exit of a program
# that printed ("Tracer caught signal 11", "DTLS ... at 0x...db3"); leaks are still checked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

build_dir() {
  case "$1" in
    release) echo build/flaky-release ;;
    sanitize) echo build/test ;;
    *) echo "unknown build kind: $1 (release or sanitize)" >&2; exit 2 ;;
  esac
}

configure() {
  local dir
  dir="$(build_dir "$1")"
  case "$1" in
    release)
      cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREMORA_BUILD_TESTS=ON -DTREMORA_BUILD_BENCH=OFF \
        >/dev/null ;;
    sanitize)
      cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DTREMORA_SANITIZE=ON -DTREMORA_BUILD_TESTS=ON -DTREMORA_BUILD_BENCH=ON >/dev/null ;;
  esac
  cmake --build "$dir" -j "$jobs"
}

# The load: the core library built from nothing, over and over, in a build tree of its own, with as many jobs
# as the machine has cores, while the tests run.
load_dir=build/flaky-load
load_pid=""
start_load() {
  cmake -S . -B "$load_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTREMORA_BUILD_TESTS=OFF -DTREMORA_BUILD_GUI=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null
  ( while true; do
      cmake --build "$load_dir" --target clean >/dev/null 2>&1 || true
      cmake --build "$load_dir" -j "$jobs" --target tremora_core >/dev/null 2>&1 || true
    done ) &
  load_pid=$!
}
stop_load() {
  if [ -n "$load_pid" ]; then
    pkill -P "$load_pid" 2>/dev/null || true
    kill "$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=""
  fi
}
trap stop_load EXIT

failures="$(mktemp)"
for kind in "${kinds[@]}"; do
  configure "$kind"
  dir="$(build_dir "$kind")"
  for run in $(seq "$runs"); do
    loaded="idle"
    if [ $((run % 2)) -eq 0 ]; then
      start_load
      loaded="loaded"
    fi
    rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
    if ctest --test-dir "$dir" -j "$jobs" --timeout 300 >"$dir/flaky-run.log" 2>&1; then
      echo "$kind run $run/$runs ($loaded): passed"
    else
      echo "$kind run $run/$runs ($loaded): failures"
      # Lines "number:name" of the run's failed tests.
      if [ -f "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
        cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" | sed "s/^/$kind\t$loaded\t/" >>"$failures"
      else
        printf '%s\t%s\t%s\n' "$kind" "$loaded" "(ctest itself failed; see $dir/flaky-run.log)" >>"$failures"
      fi
      cp "$dir/flaky-run.log" "$dir/flaky-run-$run.log"
    fi
    stop_load
  done
done

if [ ! -s "$failures" ]; then
  echo "No test failed in $runs runs of each build (${kinds[*]})."
  rm -f "$failures"
  exit 0
fi
echo
echo "Tests that failed at least once (build, machine, test, times):"
sort "$failures" | uniq -c | awk '{ n = $1; $1 = ""; sub(/^ /, ""); print $0 "\t" n }'
rm -f "$failures"
exit 1
