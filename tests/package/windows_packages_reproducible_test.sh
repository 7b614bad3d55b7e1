#!/usr/bin/env bash
# make-packages.sh makes the same bytes from the same build wherever and whenever it runs:
# twice, from copies of the sources and of the build's programs in two folders (one with
# blanks and an umlaut in its name), with other file times, another umask and another time
# zone, a few seconds apart. Every zip entry carries SOURCE_DATE_EPOCH. And bad input is
# refused with a reason, leaving the packages that are already there as they were.
#
# Usage: windows_packages_reproducible_test.sh BUILD_DIR VERSION
#   BUILD_DIR  the mingw-w64 build with Quillane.exe, quillane-export.exe and the icon
# Every failure says why on stderr; exit status 0 when everything held.
set -euo pipefail
# Whatever stops this script unforeseen, in a function too, says where.
set -o errtrace
trap 'echo "windows packages reproducible: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

if (($# != 2)); then
  echo "usage: $0 BUILD_DIR VERSION" >&2
  exit 2
fi
fail() {
  echo "windows packages reproducible: FAILED: $*" >&2
  exit 1
}
build=$(cd "$1" && pwd) version=$2
zip_name=Quillane-$version-windows-x64.zip setup_name=Quillane-$version-setup.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One copy of what make-packages.sh reads, in a folder of the given name.
copy_inputs() {
  local to=$1
  mkdir -p "$to/source/backends/win32" "$to/build/backends/win32" "$to/build/tools"
  cp -r "$source_dir/backends/win32/package" "$to/source/backends/win32/"
  cp "$source_dir/LICENSE" "$to/source/"
  cp "$build/backends/win32/Quillane.exe" "$to/build/backends/win32/"
  cp "$build/tools/quillane-export.exe" "$build/tools/quillane.ico" "$to/build/tools/"
}
epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || epoch=1797120000
copy_inputs "$work/one"
copy_inputs "$work/zwei Ordner ü"
touch -d '2001-02-03 04:05:06' "$work/zwei Ordner ü"/build/*/* "$work/zwei Ordner ü"/build/backends/win32/*

(umask 022 && SOURCE_DATE_EPOCH=$epoch TZ=UTC \
  "$work/one/source/backends/win32/package/make-packages.sh" "$work/one/build" "$work/one/out" "$version") \
  >"$work/one.log" 2>&1 || fail "make-packages.sh failed: $(cat "$work/one.log")"
sleep 2
(umask 077 && SOURCE_DATE_EPOCH=$epoch TZ=Pacific/Kiritimati \
  "$work/zwei Ordner ü/source/backends/win32/package/make-packages.sh" "$work/zwei Ordner ü/build" \
  "$work/zwei Ordner ü/out" "$version") >"$work/two.log" 2>&1 ||
  fail "make-packages.sh failed in a folder with blanks and an umlaut: $(cat "$work/two.log")"
for name in "$zip_name" "$setup_name"; do
  if ! cmp -s "$work/one/out/$name" "$work/zwei Ordner ü/out/$name"; then
    if command -v diffoscope >/dev/null; then
      diffoscope "$work/one/out/$name" "$work/zwei Ordner ü/out/$name" 2>&1 | head -n 40 >&2 || true
    fi
    fail "two runs made different bytes of $name"
  fi
done
# A zip entry's time, yyyymmdd.hhmmss in UTC here, counts seconds in twos.
times=$(zipinfo -T -l "$work/one/out/$zip_name" | awk '/^[-l]r/ { print $(NF - 1) }' | sort -u)
(($(wc -l <<<"$times") == 1)) || fail "the zip's entries carry different times: ${times//$'\n'/ }"
seconds=$(TZ=UTC date -d "${times:0:4}-${times:4:2}-${times:6:2} ${times:9:2}:${times:11:2}:${times:13:2}" +%s)
((seconds - epoch <= 1 && epoch - seconds <= 1)) ||
  fail "the zip's entries carry the time $times, not SOURCE_DATE_EPOCH's $(TZ=UTC date -d "@$epoch" +%Y%m%d.%H%M%S)"
echo "windows packages reproducible: two runs made the same $zip_name and $setup_name"

# Bad input: a reason, and the packages already in the folder stay as they were.
out=$work/one/out
cp "$out/$zip_name" "$work/zip.before"
cp "$out/$setup_name" "$work/setup.before"
refused() {
  local reason=$1 said status=0
  shift
  said=$("$@" 2>&1) || status=$?
  ((status != 0)) || fail "make-packages.sh did not refuse: $*"
  grep -q -- "$reason" <<<"$said" || fail "make-packages.sh refused '$*' without saying '$reason': $said"
  if ! cmp -s "$out/$zip_name" "$work/zip.before" || ! cmp -s "$out/$setup_name" "$work/setup.before"; then
    fail "make-packages.sh changed the packages already made when it refused: $*"
  fi
  [[ -z $(find "$out" -name '.make-packages.*') ]] || fail "make-packages.sh left its work folder in $out"
}
script=$work/one/source/backends/win32/package/make-packages.sh
refused "SOURCE_DATE_EPOCH is not set" env -u SOURCE_DATE_EPOCH "$script" "$work/one/build" "$out" "$version"
refused "whole seconds" env SOURCE_DATE_EPOCH=yesterday "$script" "$work/one/build" "$out" "$version"
refused "1980 to 2107" env SOURCE_DATE_EPOCH=1000 "$script" "$work/one/build" "$out" "$version"
refused "numbers joined by dots" env SOURCE_DATE_EPOCH="$epoch" "$script" "$work/one/build" "$out" "1.0-beta"
refused "above 65535" env SOURCE_DATE_EPOCH="$epoch" "$script" "$work/one/build" "$out" "1.70000"
rm "$work/one/build/tools/quillane.ico"
refused "quillane.ico is missing" env SOURCE_DATE_EPOCH="$epoch" "$script" "$work/one/build" "$out" "$version"
refused "usage" "$script" "$work/one/build" "$out"
echo "windows packages reproducible: bad input was refused with its reason, the packages kept"
echo "windows packages reproducible: passed"
