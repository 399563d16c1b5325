#!/usr/bin/env bash
# The accessibility walk of the real program (walk_accessibility_tree.py) in a session of its own: a private D-Bus
# session bus, the accessibility bus of at-spi2-core on it, a virtual X display with the program on it, and
# settings, data and cache folders of its own. Exits 77 (skipped) only when that session cannot be had here.
# Usage: accessibility_walk.sh PROGRAM [DATAFILE GROUP]...
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in dbus-run-session xvfb-run xauth; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (packages dbus-bin, xvfb, xauth)"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is not installed (package at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (package python3-pyatspi)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_CACHE_HOME=$tmp/home/.cache XDG_STATE_HOME=$tmp/home/.local/state XDG_RUNTIME_DIR=$tmp/run
export TREMORA_REGISTER=$tmp/register.sqlite
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM DISPLAY
# A sanitizer build on an X display: libxkbcommon-x11 reads its keymap names with strndup past their end, which
# the strict string checks report although no byte past the buffer is used; and the walk ends the program rather
# than closing it, so what it held at that moment is no leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0"

# Inside the session: the accessibility bus first (the registry daemon comes with it), then the walk.
cat >"$tmp/session.sh" <<'INNER'
set -euo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.2
done
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
  { echo "SKIPPED: the accessibility bus did not start"; exit 77; }
/usr/bin/python3 "$@"
INNER
set +e
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/session.sh" "$here/walk_accessibility_tree.py" "$program" "$@"
status=$?
set -e
exit $status
