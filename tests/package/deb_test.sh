#!/usr/bin/env bash
# The .deb as a user installs it: `apt-get install ./quillane_…deb` on this machine, then
# - its exporter writes the same bytes as the build tree's, and `man` finds both pages;
# - the installed program starts offscreen and stays up, and on a real X server (Xvfb)
#   its window shows the installed exporter's image pixel for pixel and saves the
#   exporter's files (the X session test, run on the installed programs);
# and `apt-get purge` leaves none of its files behind, nor a folder it made.
#
# Usage: deb_test.sh DEB RELEASE_BUILD   (needs root: it installs and purges the package)
set -euo pipefail
deb=$(realpath "$1") build=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "deb test: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
((EUID == 0)) || { echo "SKIP: installing a package needs root"; exit 0; }
if dpkg-query -W -f='${Status}' quillane 2>/dev/null | grep -q 'install ok installed'; then
  fail "quillane is installed already; remove it first (apt-get purge quillane)"
fi

work=$(mktemp -d)
installed=false
cleanup() {
  local status=$?
  # A failing test does not leave the package behind.
  if $installed; then apt-get purge -y -qq quillane >/dev/null 2>&1 || true; fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The folders there were before, so that purging can be seen to remove the ones it made.
# Other tests may make and remove folders meanwhile: find then says it lost one, which
# is no failure here.
{ find / -xdev -type d 2>/dev/null || true; } | sort >"$work/folders-before"

echo "== apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
installed=true
dpkg-query -L quillane | sort >"$work/listed"
for file in /usr/bin/quillane /usr/bin/quillane-export /usr/share/applications/quillane.desktop \
  /usr/share/man/man1/quillane.1.gz /usr/share/man/man1/quillane-export.1.gz \
  /usr/share/doc/quillane/copyright /usr/share/icons/hicolor/48x48/apps/quillane.png; do
  [[ -f $file ]] || fail "$file is not installed"
done
compgen -G '/usr/share/metainfo/*.metainfo.xml' >/dev/null || fail "no metadata in /usr/share/metainfo"

echo "== the installed exporter writes the build tree's bytes"
cases=("--depth 0 --side 280" "--depth 3 --side 280" "--depth -5 --client 641x877 --dpi 120"
  "--depth 5 --client 1000x700 --dpi-x 144 --dpi-y 96" "--depth -1 --side 80")
for arguments in "${cases[@]}"; do
  rm -rf "$work/installed" "$work/built" && mkdir "$work/installed" "$work/built"
  # shellcheck disable=SC2086  # the arguments are words
  LANG=de_DE.UTF-8 /usr/bin/quillane-export $arguments --out "$work/installed" >/dev/null
  # shellcheck disable=SC2086
  "$build/tools/quillane-export" $arguments --out "$work/built" >/dev/null
  [[ $(ls "$work/built" | wc -l) == 2 ]] || fail "the build tree's exporter wrote no pair for $arguments"
  diff -r "$work/installed" "$work/built" >/dev/null ||
    fail "the installed exporter's files differ from the build tree's for $arguments"
done

echo "== man finds both pages"
for page in quillane quillane-export; do
  [[ $(man -w "$page") == "/usr/share/man/man1/$page.1.gz" ]] || fail "man does not find $page(1)"
done
# The page read as a file: man keeps no formatted copy of it in its cache then.
MANWIDTH=80 man -l "$(man -w quillane-export)" 2>/dev/null >"$work/page" ||
  fail "man cannot show quillane-export(1)"
for option in --depth --client --side --dpi --dpi-x --dpi-y --touch --svg --png --out --batch \
  --help; do
  grep -q -- "$option" "$work/page" || fail "the exporter's page says nothing of $option"
done

echo "== the installed program starts offscreen"
mkdir "$work/home"
HOME=$work/home QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/quillane >"$work/offscreen.log" 2>&1 &&
  fail "the program ended by itself: $(cat "$work/offscreen.log")"
status=$?
((status == 124)) || fail "the program failed offscreen (status $status): $(cat "$work/offscreen.log")"

echo "== the installed program on an X server"
bash "$here/../platform/qt/x11_session_test.sh" /usr/bin/quillane /usr/bin/quillane-export \
  "$build/tests/platform/qt/close_window" 96 C.UTF-8 none

echo "== apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillane >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get purge failed"; }
installed=false
while IFS= read -r path; do
  [[ $path != /. ]] && [[ -e $path || -L $path ]] || continue
  # A folder that was there before the package stays; anything else must be gone.
  [[ -d $path ]] && grep -qxF "$path" "$work/folders-before" && continue
  fail "$path is left behind after purging"
done <"$work/listed"
# Nor anything else of its name where packages put files (the sources may lie anywhere, and
# the tests keep a Debian 13 system of their own in /var/cache/quillane: scripts/lib/debian13-root).
sources=$(cd "$here/../.." && pwd)
left=$(find /usr /etc /opt /var -xdev \( -path "$sources" -o -path /var/cache/quillane \) -prune \
  -o -iname '*quillane*' -print 2>/dev/null || true)
[[ -z $left ]] || fail "left behind after purging: $left"
echo "PASS: installed, used and purged without a trace"
