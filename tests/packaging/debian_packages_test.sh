#!/usr/bin/env bash
# The Debian packages of this build: cpack makes tremora and tremora-meterdriver, lintian finds no error and no
# warning in either (information and pedantic notes are shown, not failed), and the split holds: the component
# package carries the component, its programs, interface description, headers and manual pages and needs
# nothing of the desktop program; the desktop package carries none of the component.
# Usage: debian_packages_test.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# lintian and the tools it runs keep their own temporary files in the test's folder, removed with it.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB failed"
  exit 1
fi
desktop="$(ls "$work"/tremora_*.deb 2>/dev/null)"
driver="$(ls "$work"/tremora-meterdriver_*.deb 2>/dev/null)"
if [ -z "$desktop" ] || [ -z "$driver" ]; then
  ls "$work"
  echo "FAIL: cpack did not make both packages"
  exit 1
fi

for deb in "$desktop" "$driver"; do
  echo "== lintian $(basename "$deb")"
  lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" ||
    fail "lintian reports an error or a warning for $(basename "$deb")"
done

# The paths a package holds (the sixth column of the listing; a link's target follows it).
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's#^\./#/#'; }
desktop_files="$(contents "$desktop")"
driver_files="$(contents "$driver")"
for path in /usr/bin/comreg /usr/bin/garnock-demo /usr/lib/tremora/garnock/libgarnock.so \
  /usr/lib/tremora/garnock/libftcspi.so /usr/lib/tremora/garnock/libcomlite.so.1 /usr/share/garnock/Garnock.idl \
  /usr/include/garnock/IComm.h /usr/include/garnock/garnock.h /usr/share/man/man1/comreg.1.gz \
  /usr/share/man/man1/garnock-demo.1.gz \
  /usr/share/doc/tremora-meterdriver/copyright; do
  grep -qxF "$path" <<<"$driver_files" || fail "tremora-meterdriver lacks $path"
  grep -qxF "$path" <<<"$desktop_files" && fail "tremora carries the component's $path"
done
for path in /usr/bin/tremora /usr/bin/tremora-cli /usr/bin/tremora-metersim /usr/lib/tremora/flasher/libdorvale.so \
  /usr/lib/tremora/reports/libtremora-reports-cli.so \
  /usr/share/man/man1/tremora.1.gz /usr/share/man/man1/tremora-cli.1.gz /usr/share/man/man1/tremora-metersim.1.gz \
  /usr/share/metainfo/io.github.tremora.tremora.metainfo.xml /usr/share/applications/io.github.tremora.tremora.desktop \
  /usr/share/bash-completion/completions/tremora-cli /usr/share/doc/tremora/dump-format.schema.json \
  /usr/share/doc/tremora/copyright /usr/share/doc/tremora/changelog.gz; do
  grep -qxF "$path" <<<"$desktop_files" || fail "tremora lacks $path"
done
depends="$(dpkg-deb -f "$driver" Depends)"
if grep -qE '(^|[ ,])(tremora|libqt6[a-z0-9-]*)([ ,(]|$)' <<<"$depends"; then
  fail "tremora-meterdriver depends on the desktop program or Qt: $depends"
fi
[ "$status" -eq 0 ] && echo "both packages are lintian-clean and split as meant"
exit $status
