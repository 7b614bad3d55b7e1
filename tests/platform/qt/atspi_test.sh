#!/usr/bin/env bash
# The Linux program's accessibility tree, read over AT-SPI as a screen reader reads it
# (atspi_read.py), on an X server of its own (Xvfb) in a D-Bus session of its own
# (dbus-run-session), whose accessibility bus the first reader starts. The session's home
# and runtime folder are scratch folders, so nothing is written into the caller's. The
# reader runs on Debian's own Python (/usr/bin/python3), which has python3-pyatspi.
#
# Usage: atspi_test.sh QUILLANE LANG
set -euo pipefail
program=$1 lang=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  fail "pyatspi is missing (scripts/setup installs python3-pyatspi)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "at-spi2-core is missing (scripts/setup installs it)"

work=$(mktemp -d)
xvfb=
cleanup() {
  local status=$?
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# shellcheck source=../../../scripts/lib/start-xvfb.sh
source "$(dirname "$0")/../../../scripts/lib/start-xvfb.sh"
start_xvfb 1280x1024 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME=$work/home XDG_RUNTIME_DIR=$work/runtime \
  dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_read.py" "$program" "$lang"
