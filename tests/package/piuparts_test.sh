#!/usr/bin/env bash
# piuparts, Debian's own install and removal tester, on the .deb: it installs the package
# into a minimal Debian made fresh (so every dependency must be declared), runs our script
# there (piuparts/post_install_quillane), removes and purges it, and finds nothing left.
# The minimal Debian comes from the mirror and release this machine's apt uses.
#
# Usage: piuparts_test.sh DEB   (needs root)
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
((EUID == 0)) || { echo "SKIP: piuparts needs root"; exit 0; }
command -v piuparts >/dev/null || fail "piuparts is missing (apt-get install piuparts)"

# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
[[ -n $release ]] || fail "no release name in /etc/os-release"
# The first archive of the main suite, in either form of apt's sources.
mirror=$(
  {
    awk '/^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == r) print uri }' \
      r="$release" /etc/apt/sources.list.d/*.sources 2>/dev/null
    awk '$1 == "deb" && $3 == r { print $2 }' r="$release" /etc/apt/sources.list \
      /etc/apt/sources.list.d/*.list 2>/dev/null
  } | head -n 1 || true
)
[[ -n $mirror ]] || fail "no archive for $release in this machine's apt sources"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/piuparts/post_install_quillane" "$work/"
echo "== piuparts on $(basename "$deb") in a fresh $release"
piuparts --distribution "$release" --mirror "$mirror main" --tmpdir "$work" \
  --scriptsdir "$work" --warn-on-debsums-errors --log-file "$work/piuparts.log" "$deb" \
  >/dev/null 2>&1 || {
  grep -E 'ERROR|FAIL|quillane' "$work/piuparts.log" | tail -n 40 >&2
  fail "piuparts failed"
}
grep -q 'quillane-export and quillane work in the minimal system' "$work/piuparts.log" ||
  fail "our script did not run inside piuparts' system"
grep -m 1 'PASS:' "$work/piuparts.log"
