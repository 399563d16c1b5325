#!/usr/bin/env bash
# tremora-cli's own commands need no desktop library: the program links none of Qt's widget, chart or print
# modules and no X11, xcb or OpenGL library (by ldd), while its report module, which draws the reports, does.
# With the module missing, or present but not loadable, dump still works and report and register --pdf say
# that the report module is missing.
# Usage: cli_libraries_test.sh TREMORA_CLI REPORT_MODULE SAMPLE_DATAFILE
set -uo pipefail
cli="$1"
module="$2"
sample="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
desktop='libQt6(Widgets|Charts|PrintSupport|Gui|OpenGL|XcbQpa)\.so|libX11|libxcb|libGL|libEGL|libGLX|libOpenGL'

libraries="$(ldd "$cli")" || fail "ldd $cli failed"
# The listing is the program's: it names the Qt core it needs.
grep -q 'libQt6Core\.so' <<<"$libraries" || fail "ldd lists no libQt6Core for tremora-cli: $libraries"
if named="$(grep -E "$desktop" <<<"$libraries")"; then
  fail "tremora-cli links desktop libraries:"$'\n'"$named"
fi
# The report module is where they went.
module_libraries="$(ldd "$module")" || fail "ldd $module failed"
for needed in libQt6Widgets libQt6Charts libQt6PrintSupport; do
  grep -q "$needed\.so" <<<"$module_libraries" || fail "the report module does not link $needed"
done

# The program alone in a folder: no module beside it or in ../lib/tremora/reports.
mkdir -p "$work/alone/bin" "$work/broken/bin" "$work/broken/lib/tremora/reports"
cp "$cli" "$work/alone/bin/tremora-cli"
# The program with a module file that is no library.
cp "$cli" "$work/broken/bin/tremora-cli"
echo "not a library" >"$work/broken/lib/tremora/reports/libtremora-reports-cli.so"

for place in alone broken; do
  program="$work/$place/bin/tremora-cli"
  if ! out="$("$program" dump "$sample" 2>"$work/$place.err")"; then
    fail "dump without a usable report module ($place) failed: $(cat "$work/$place.err")"
  elif ! grep -q '"DataSaved": true' <<<"$out"; then
    fail "dump without a usable report module ($place) printed no datafile: $(head -c 300 <<<"$out")"
  fi
  "$program" report "$sample" --all-groups --out "$work/$place.pdf" >/dev/null 2>"$work/$place-report.err"
  code=$?
  [ "$code" -eq 1 ] || fail "report without a usable report module ($place) ended with $code, not 1"
  [ -e "$work/$place.pdf" ] && fail "report without a usable report module ($place) wrote a PDF"
  grep -q '^tremora-cli report: the report module libtremora-reports-cli.so is missing or cannot be loaded' \
    "$work/$place-report.err" || fail "report ($place) did not say the module is missing: $(cat "$work/$place-report.err")"
  "$program" register --db "$work/$place.db" employees --pdf "$work/$place-register.pdf" >/dev/null \
    2>"$work/$place-register.err"
  code=$?
  [ "$code" -eq 1 ] || fail "register --pdf without a usable report module ($place) ended with $code, not 1"
  grep -q '^tremora-cli register: the report module libtremora-reports-cli.so is missing' "$work/$place-register.err" ||
    fail "register --pdf ($place) did not say the module is missing: $(cat "$work/$place-register.err")"
done
# The loader's own reason names the file that is no library.
grep -q 'broken/lib/tremora/reports/libtremora-reports-cli.so' "$work/broken-report.err" ||
  fail "the report for a module that is no library does not name it: $(cat "$work/broken-report.err")"

[ "$status" -eq 0 ] && echo "tremora-cli links no desktop library and runs its other commands without the report module"
exit $status
