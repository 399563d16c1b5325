#!/usr/bin/env bash
# An install into a prefix other than /usr (cmake --install BUILD --prefix PREFIX) where every program starts
# from the prefix and finds its libraries, data and pictures, with no library path set: each program's --help
# and a real small action of each, the desktop entry and the AppStream metadata checked by their validators.
# Usage: prefix_install_test.sh BUILD_DIR CC CXX [COMPILE_FLAG...]   (the flags a client of this build needs,
# such as the sanitizers)
set -uo pipefail
build="$1"
cc="$2"
cxx="$3"
shift 3
client_flags=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/opt/tremora"
unset LD_LIBRARY_PATH
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install into $prefix failed"
  exit 1
fi

# Every program and library finds the libraries it links.
while IFS= read -r -d '' file; do
  if file -b "$file" | grep -q '^ELF'; then
    missing="$(ldd "$file" 2>&1 | grep 'not found')"
    [ -z "$missing" ] || fail "${file#"$prefix"/} does not find: $missing"
  fi
done < <(find "$prefix/bin" "$prefix/lib" -type f -print0)

for program in tremora tremora-cli tremora-metersim comreg garnock-demo; do
  if [ ! -x "$prefix/bin/$program" ]; then
    fail "$program is not installed in $prefix/bin"
  elif ! out="$("$prefix/bin/$program" --help 2>&1)" || [ -z "$out" ]; then
    fail "$program --help from the prefix failed: $out"
  fi
done
for page in tremora tremora-cli tremora-metersim comreg garnock-demo; do
  gzip -t "$prefix/share/man/man1/$page.1.gz" 2>/dev/null || fail "no gzipped manual page man1/$page.1.gz"
done

# The command line reads the installed sample datafiles.
sample="$prefix/share/tremora/samples/hand-arm-day.cd5"
if ! out="$("$prefix/bin/tremora-cli" export "$sample" 2>&1)" || ! grep -q $'\t' <<<"$out"; then
  fail "tremora-cli export of the installed sample failed: $out"
fi

# The simulator holds its demo logs.
if ! out="$("$prefix/bin/tremora-metersim" --family B --print-demo 2>&1)" || ! grep -q '"logs"' <<<"$out"; then
  fail "tremora-metersim --print-demo printed no demo logs: $out"
fi

# The desktop program starts from the prefix, opens the sample and pictures its main window.
shot="$work/window.png"
TREMORA_SCREENSHOT="$shot" TREMORA_SCREENSHOT_OPEN="$sample" timeout 120 "$prefix/bin/tremora" >"$work/gui.log" 2>&1
if [ ! -s "$shot" ]; then
  cat "$work/gui.log"
  fail "tremora from the prefix did not picture its main window"
fi
# Its tool pictures and the flasher library are under the prefix (tremora_installed_tests loads the flasher
# from an install).
[ -n "$(ls -A "$prefix/share/tremora/Images" 2>/dev/null)" ] || fail "no tool pictures in share/tremora/Images"
[ -f "$prefix/lib/tremora/flasher/libdorvale.so" ] || fail "no flasher library in lib/tremora/flasher"

# The command line's report module is where the program looks for it: report draws a PDF from the prefix,
# while the program itself links no desktop library.
[ -f "$prefix/lib/tremora/reports/libtremora-reports-cli.so" ] || fail "no report module in lib/tremora/reports"
if ! out="$("$prefix/bin/tremora-cli" report "$sample" --all-groups --out "$work/report.pdf" 2>&1)"; then
  fail "tremora-cli report from the prefix failed: $out"
elif ! grep -q 'Hand-arm vibration - Calculator' <<<"$(pdftotext "$work/report.pdf" -)"; then
  fail "the report tremora-cli drew from the prefix lacks its title"
fi
if named="$(ldd "$prefix/bin/tremora-cli" | grep -E 'libQt6(Widgets|Charts|PrintSupport|Gui)\.so|libX11|libxcb|libGL|libEGL')"; then
  fail "the installed tremora-cli links desktop libraries: $named"
fi

# The component: registered from the prefix, created through the registry by the demo client, which reads
# the simulated meter (libgarnock finds libftcspi and libcomlite beside itself), then unregistered.
module="$prefix/lib/tremora/garnock/libgarnock.so"
registry="$XDG_DATA_HOME/com-registry/user.reg"
if ! out="$("$prefix/bin/comreg" "$module" 2>&1)"; then
  fail "comreg of the installed component failed: $out"
elif ! grep -qF "$module" "$registry" || ! grep -qF "$prefix/lib/tremora/garnock/Garnock.idl" "$registry"; then
  fail "the registry does not name the installed module and its interface description"
elif ! out="$(cd "$work" && FTCSPI_SIMULATOR=1 "$prefix/bin/garnock-demo" --log "$work/trace.log" 2>&1)"; then
  fail "garnock-demo through the installed component failed: $out"
elif ! grep -q 'Measurement record (150 bytes)' <<<"$out"; then
  fail "garnock-demo read no measurement record: $out"
fi
# A C++ client built against the installed headers and runtime alone creates the registered component.
if ! "$cxx" -std=c++17 "${client_flags[@]}" "$here/garnock_client.cpp" -I"$prefix/include" \
  -L"$prefix/lib/tremora/garnock" -lcomlite -Wl,-rpath,"$prefix/lib/tremora/garnock" -o "$work/client" \
  >"$work/client.log" 2>&1; then
  cat "$work/client.log"
  fail "a client does not build against the installed headers and runtime"
elif ! out="$("$work/client" 2>&1)" || [ "$out" != "Hello World" ]; then
  fail "the client built against the installed runtime did not reach the component: $out"
fi
# And a C client, against garnock/garnock.h: the call, and a failure's description from the error object.
if ! "$cc" -std=c11 "${client_flags[@]}" "$here/garnock_client.c" -I"$prefix/include" \
  -L"$prefix/lib/tremora/garnock" -lcomlite -Wl,-rpath,"$prefix/lib/tremora/garnock" -o "$work/cclient" \
  >"$work/cclient.log" 2>&1; then
  cat "$work/cclient.log"
  fail "a C client does not build against the installed header and runtime"
elif ! out="$("$work/cclient" 2>&1)" ||
  [ "$out" != $'Hello World\nUnknown instruction 9; instructions are 1 to 5' ]; then
  fail "the C client built against the installed runtime did not reach the component: $out"
fi
"$prefix/bin/comreg" -u "$module" >/dev/null 2>&1 || fail "comreg -u of the installed component failed"
[ -f "$prefix/share/garnock/Garnock.idl" ] || fail "no interface description in share/garnock"

# The desktop entry and the AppStream metadata as installed, both named after the component id: the metadata
# itself, and with the desktop entry and icons it names (validate-tree). The validator runs as it is (with its
# network checks: the metadata names no web address it would have to reach) and pedantic.
app_id=io.github.tremora.tremora
entry="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
if [ ! -f "$metainfo" ]; then
  fail "no AppStream metadata in share/metainfo"
elif ! out="$(appstreamcli validate --pedantic "$metainfo" 2>&1)" ||
  ! out="$(appstreamcli validate-tree --pedantic "$prefix" 2>&1)"; then
  fail "appstreamcli: $out"
fi
# One product name: the menu entry's, the metadata's and --version's, the edition's full name.
menu_name="$(sed -n 's/^Name=//p' "$entry")"
meta_name="$(sed -n 's:^  <name>\(.*\)</name>$:\1:p' "$metainfo")"
version_name="$("$prefix/bin/tremora" --version)"
if [ -z "$menu_name" ] || [ "$meta_name" != "$menu_name" ] || [ "${version_name% *}" != "$menu_name" ]; then
  fail "three product names: menu '$menu_name', metadata '$meta_name', --version '$version_name'"
fi
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $app_id.desktop"
[ -f "$prefix/share/icons/hicolor/256x256/apps/$app_id.png" ] || fail "no icon named $app_id"
[ "$status" -eq 0 ] && echo "every program runs from $prefix"
exit $status
