#!/usr/bin/env bash
# The package check against this build's cache: it passes with the project's list, and it names the package
# that provides Qt's OpenGL configuration (needed by Qt Charts) when the list leaves that package out.
set -uo pipefail
build="$1"
source="$(cd "$(dirname "$0")/../.." && pwd)"
source "$source/scripts/packages.sh"

if ! "$source/scripts/check-packages.sh" "$build"; then
  echo "FAIL: the project's package list does not cover the configure step" >&2
  exit 1
fi

if ! grep -q '^Qt6OpenGL_DIR:PATH=/' "$build/CMakeCache.txt"; then
  echo "the build did not use Qt's OpenGL configuration; the missing-entry case does not apply"
  exit 0
fi
short=()
for p in "${TREMORA_PACKAGES[@]}"; do
  [ "$p" = libqt6opengl6-dev ] || short+=("$p")
done
output="$("$source/scripts/check-packages.sh" "$build" -- "${short[@]}" 2>&1)"
rc=$?
if [ "$rc" -ne 1 ] || ! grep -q 'does not install libqt6opengl6-dev' <<<"$output"; then
  echo "FAIL: a list without libqt6opengl6-dev was not refused (exit $rc):" >&2
  echo "$output" >&2
  exit 1
fi
echo "a list without libqt6opengl6-dev is refused: $output"
