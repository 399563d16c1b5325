#!/usr/bin/env bash
# Every program answers --help and --version on standard output with status 0 and writes nothing (each is run in
# an empty folder, which must stay empty: a tool once made a folder named "--help"), and names an unknown option
# on standard error with status 2, writing nothing to standard output.
# Usage: program_options_test.sh BIN_DIR VERSION
set -uo pipefail
bin=$1
version=$2
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for program in "$bin/tremora" "$bin/tremora-cli" "$bin/tremora-samplegen" "$bin/tremora-desktopfiles" \
  "$bin/tremora-metersim" "$bin/tremora-firmware-pack" "$bin/comreg"; do
  name=$(basename "$program")
  if [ ! -x "$program" ]; then
    echo "FAIL: $program is not built"
    status=1
    continue
  fi
  for option in --help --version; do
    folder="$work/$name$option"
    mkdir "$folder"
    out=$(cd "$folder" && "$program" "$option" 2>/dev/null)
    rc=$?
    if [ $rc -ne 0 ] || [ -z "$out" ]; then
      echo "FAIL: $name $option exited $rc with '$out'"
      status=1
    fi
    if [ -n "$(ls -A "$folder")" ]; then
      echo "FAIL: $name $option wrote $(ls -A "$folder")"
      status=1
    fi
  done
  # The version names the program's version.
  if ! (cd "$work" && "$program" --version) | grep -q -- "$version"; then
    echo "FAIL: $name --version does not give the version $version"
    status=1
  fi
  folder="$work/$name-unknown"
  mkdir "$folder"
  err=$(cd "$folder" && "$program" --no-such-option 2>&1 >"$work/stdout")
  rc=$?
  if [ $rc -ne 2 ] || ! grep -q -- "no-such-option" <<<"$err" || [ -s "$work/stdout" ]; then
    echo "FAIL: $name --no-such-option exited $rc, said '$err' and printed '$(cat "$work/stdout")'"
    status=1
  fi
  if [ -n "$(ls -A "$folder")" ]; then
    echo "FAIL: $name --no-such-option wrote $(ls -A "$folder")"
    status=1
  fi
done
exit $status
