#!/usr/bin/env bash
# cmake --install into a scratch prefix puts the program, its desktop entry and its icon
# where a Linux desktop looks for them, and the entry is valid and names what is there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x $prefix/bin/quillane ]] || fail "bin/quillane is not installed as a program"
entry=$prefix/share/applications/quillane.desktop
[[ -f $entry ]] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
else
  echo "desktop-file-validate is missing (desktop-file-utils): the entry is not validated"
fi
grep -qx 'Exec=quillane' "$entry" || fail "the entry does not start the installed program"
grep -qx 'Icon=quillane' "$entry" || fail "the entry names another icon"
grep -qx 'Name=Quillane' "$entry" || fail "the entry's name"

# One PNG per size, of that size, with an alpha channel (the outside is transparent).
for side in 16 32 48 256; do
  icon=$prefix/share/icons/hicolor/${side}x$side/apps/quillane.png
  [[ -f $icon ]] || fail "no ${side}-pixel icon"
  header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
  [[ ${header:0:8} == 49484452 ]] || fail "$icon is no PNG"
  [[ $((16#${header:8:8})) == "$side" && $((16#${header:16:8})) == "$side" ]] ||
    fail "$icon is not $side pixels square"
  [[ ${header:26:2} == 06 ]] || fail "$icon has no alpha channel"
done
echo "install: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
