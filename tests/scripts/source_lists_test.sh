#!/usr/bin/env bash
# Every C++ source of the project is named in the CMakeLists.txt of its folder or of a folder above it, so a file
# added without its list entry fails here instead of silently not being built. The test programs' mains are
# named by their file name alone (see tests/CMakeLists.txt), the fuzz targets' shared header and the packaging
# test's client are not built by CMake. Usage: source_lists_test.sh ROOT
set -euo pipefail
root=$1
cd "$root"
missing=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  name=$(basename "$file")
  found=0
  while :; do
    if [ -f "$dir/CMakeLists.txt" ]; then
      rel=${file#"$dir"/}
      case $name in *_main.cpp) rel=$name ;; esac
      if grep -qE "(^|[[:space:]/(])${rel//./\\.}([[:space:])]|$)" "$dir/CMakeLists.txt"; then
        found=1
        break
      fi
    fi
    [ "$dir" = . ] && break
    dir=$(dirname "$dir")
  done
  if [ $found = 0 ]; then
    echo "not in any source list: $file ($name)"
    missing=1
  fi
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' | grep -vE '^tests/(fuzz/FuzzSupport\.h|packaging/)')
exit $missing
