#!/usr/bin/env bash
# piuparts, Debian's own install and removal tester, on the .deb: it installs the package
# into a minimal Debian made fresh (so every dependency must be declared), runs our script
# there (piuparts/post_install_quillane), removes and purges it, and finds nothing left.
# The minimal Debian is of this machine's release, or of RELEASE, from the archive this
# machine's apt uses; with BASE (a tarball of such a system, as scripts/lib/debian13-root
# keeps for Debian 13), piuparts starts from it instead of making one.
#
# Usage: piuparts_test.sh DEB [RELEASE [BASE]]   (needs root)
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
((EUID == 0)) || { echo "SKIP: piuparts needs root"; exit 0; }
command -v piuparts >/dev/null || fail "piuparts is missing (apt-get install piuparts)"

# shellcheck source=/dev/null
here_release=$(. /etc/os-release && echo "$VERSION_CODENAME")
release=${2:-$here_release}
[[ -n $release ]] || fail "no release name in /etc/os-release"
options=()
[[ -n ${3:-} ]] && options+=(--basetgz "$(realpath "$3")")
# Debian 13's debconf keeps a scratch folder of its own after any package's configuration,
# which Debian 12's piuparts does not know to leave out of what a purge must remove.
[[ $release != "$here_release" ]] &&
  options+=(--ignore=/var/cache/debconf/tmp.ci/)
mirror=$("$here/../../scripts/lib/debian-archive") || fail "no archive in this machine's apt sources"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/piuparts/post_install_quillane" "$work/"
echo "== piuparts on $(basename "$deb") in a fresh $release"
piuparts --distribution "$release" --mirror "$mirror main" "${options[@]}" --tmpdir "$work" \
  --scriptsdir "$work" --warn-on-debsums-errors --log-file "$work/piuparts.log" "$deb" \
  >/dev/null 2>&1 || {
  grep -E -A 12 'ERROR|FAIL' "$work/piuparts.log" | cut -c 1-300 | tail -n 60 >&2
  fail "piuparts failed"
}
grep -q 'quillane-export and quillane work in the minimal system' "$work/piuparts.log" ||
  fail "our script did not run inside piuparts' system"
grep -m 1 'PASS:' "$work/piuparts.log"
