#!/usr/bin/env bash
# Checks that the project's package list brings in every CMake package configuration a configure step used.
# A package installed earlier by anything else would hide a missing entry on a machine that has been used for a
# while, and the build would fail on a fresh one; this finds such an entry from the build's cache.
#
# Usage: scripts/check-packages.sh BUILD_DIR... [-- PACKAGE...]
# Without packages after "--", the list of scripts/packages.sh is checked. Each configuration directory of a
# cache (its *_DIR entries) must belong to a Debian package that the list pulls in: the list itself or what it
# depends on, recursively (recommends and suggests do not count, as the list is installed without them).
set -euo pipefail
cd "$(dirname "$0")/.."

builds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  builds+=("$1")
  shift
done
if [ $# -gt 0 ]; then
  shift
  packages=("$@")
else
  source scripts/packages.sh
  packages=("${TREMORA_PACKAGES[@]}")
fi
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: $0 BUILD_DIR... [-- PACKAGE...]" >&2
  exit 2
fi

# Every package the list pulls in, by name without the architecture: with --recurse each one appears on a line
# of its own (virtual packages in angle brackets, which own no files).
closure="$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances "${packages[@]}" 2>/dev/null | sed -n 's/^\([^ <][^ ]*\)$/\1/p' | sed 's/:[a-z0-9]*$//' | sort -u)"
if [ -z "$closure" ]; then
  echo "check-packages: apt-cache knows none of the listed packages" >&2
  exit 2
fi

status=0
configs=()
for build in "${builds[@]}"; do
  cache="$build/CMakeCache.txt"
  if [ ! -f "$cache" ]; then
    echo "check-packages: $cache not found: configure the build first" >&2
    exit 2
  fi
  # The configuration file of each package found by find_package: NAME_DIR holds NAMEConfig.cmake or
  # name-config.cmake (NOTFOUND entries and folders of the project or the build are skipped).
  while IFS='=' read -r name dir; do
    [ -d "$dir" ] || continue
    case "$dir" in "$PWD"/*|"$(cd "$build" && pwd)"/*) continue ;; esac
    for config in "$dir/${name}Config.cmake" "$dir/${name,,}-config.cmake"; do
      if [ -f "$config" ]; then
        configs+=("$(readlink -f "$config")")
        break
      fi
    done
  done < <(sed -n 's/^\([A-Za-z0-9_]*\)_DIR:PATH=\(.*\)$/\1=\2/p' "$cache")
done
mapfile -t configs < <(printf '%s\n' "${configs[@]}" | sort -u)

# One query for all files: "package[:arch][, package...]: path" per line.
owners="$(dpkg -S "${configs[@]}" 2>/dev/null || true)"
for config in "${configs[@]}"; do
  owner="$(grep -F ": $config" <<<"$owners" | grep -E ": $config\$" | head -n 1 | sed 's/: .*//; s/,.*//; s/:[a-z0-9]*$//' || true)"
  if [ -z "$owner" ]; then
    echo "check-packages: $config belongs to no Debian package: install what provides it through the list" >&2
    status=1
  elif ! grep -qxF "$owner" <<<"$closure"; then
    echo "check-packages: the package list does not install $owner, which provides $config" >&2
    echo "check-packages: add $owner to scripts/packages.sh" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "check-packages: all ${#configs[@]} CMake package configurations the build used come from the package list"
fi
exit "$status"
