#!/usr/bin/env bash
# The Linux program on Debian 13, where most Debian users now are: the package built here
# installed into a Debian 13 system (ROOT, from scripts/lib/debian13-root, with the
# libraries it needs already there, so that apt asks for nothing new), then used there as
# a user uses it, then purged.
#
# - On X11 (Xvfb, this machine's), at 96 dpi for an English user and at 144 dpi for a
#   German one: tests/platform/qt/x11_session_test.sh with the program and the exporter
#   of the Debian 13 system.
# - As a native Wayland client of sway (headless, software renderer), at output scales 1,
#   1.25 for an English and a German user, and 2: tests/platform/qt/sway_session_test.sh,
#   with the GUI behaviour suite (SUITE) at 1.25 and 2.
# - Purged: nothing of the package is left.
#
# The system sees this machine's /tmp as its own, so that the tests' folders have one name
# on both sides; /proc, /dev and /tmp are mounted in a mount namespace of the test's own,
# gone with it.
#
# Usage: debian13_test.sh ROOT DEB CLOSE_WINDOW SUITE   (as root)
set -euo pipefail
root=$1 deb=$(realpath "$2") closer=$(realpath "$3") suite=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
sessions=$here/../platform/qt
fail() { echo "FAIL: $*" >&2; exit 1; }
((EUID == 0)) || { echo "SKIP: a Debian 13 system needs root"; exit 0; }

if [[ -z ${QUILLANE_DEBIAN13_NAMESPACE:-} ]]; then
  exec env QUILLANE_DEBIAN13_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /tmp "$root/tmp"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in_root() { chroot "$root" "$@"; }

echo "== Debian 13: $(cat "$root/etc/debian_version"), $(basename "$deb") installed"
# A run that stopped half-way may have left the package installed.
DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -qq quillane >/dev/null 2>&1 || true
cp "$deb" "$work/"
package=$work/$(basename "$deb")
# Everything the package needs is there already: apt would install the package alone.
installs=$(in_root apt-get install -s "$package" 2>&1 | awk '$1 == "Inst" { print $2 }')
[[ $installs == quillane ]] ||
  fail "installing the package would bring more than itself: $(echo $installs)"
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq "$package" \
  >"$work/install.log" 2>&1 || fail "the package did not install: $(tail -n 20 "$work/install.log")"
qt=$(in_root dpkg-query -W -f='${Version}' libqt6widgets6)
echo "installed with Qt $qt"

# The program and the exporter of the Debian 13 system, as commands of this machine: each
# one process (chroot runs it in place), in the folder it is started from.
for command in quillane quillane-export; do
  cat >"$work/$command" <<WRAPPER
#!/bin/sh
exec chroot "$root" /bin/sh -c 'cd "\$1" 2>/dev/null || cd /; shift; exec "\$@"' in-root "\$PWD" \\
  /usr/bin/$command "\$@"
WRAPPER
  chmod +x "$work/$command"
done

bash "$sessions/x11_session_test.sh" "$work/quillane" "$work/quillane-export" "$closer" 96 \
  en_US.UTF-8 none
bash "$sessions/x11_session_test.sh" "$work/quillane" "$work/quillane-export" "$closer" 144 \
  de_DE.UTF-8 none
bash "$sessions/sway_session_test.sh" "$root" 1 en_US.UTF-8
bash "$sessions/sway_session_test.sh" "$root" 1.25 en_US.UTF-8 "$suite"
bash "$sessions/sway_session_test.sh" "$root" 1.25 de_DE.UTF-8 "$suite"
bash "$sessions/sway_session_test.sh" "$root" 2 de_DE.UTF-8 "$suite"

DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -qq quillane >"$work/purge.log" 2>&1 ||
  fail "the package did not purge: $(tail -n 20 "$work/purge.log")"
left=$(in_root sh -c 'ls -d /usr/bin/quillane* /usr/share/doc/quillane \
  /usr/share/applications/quillane.desktop /usr/share/icons/hicolor/*/apps/quillane.png \
  2>/dev/null' || true)
[[ -z $left ]] || fail "left after the purge: $left"
echo "Debian 13: installed, used on X11 and under sway, purged: passed"
