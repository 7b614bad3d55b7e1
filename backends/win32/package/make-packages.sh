#!/usr/bin/env bash
# Makes the two Windows packages from the cross build: the zip to unpack anywhere and the
# installer (makensis, quillane.nsi beside this script).
#
# Usage: make-packages.sh BUILD_DIR OUT_DIR VERSION
#   BUILD_DIR  the mingw-w64 build (backends/win32/Quillane.exe,
#              tools/quillane-export.exe, tools/quillane.ico)
#   OUT_DIR    where Quillane-VERSION-windows-x64.zip and Quillane-VERSION-setup.exe go
#              (made if missing; a package of the same name is replaced only once the
#              new one is complete)
#   VERSION    the project's version, as CMakeLists.txt gives it
#
# SOURCE_DATE_EPOCH (seconds since 1970, UTC) must be set: every file in both packages
# carries that time, so the same build makes the same bytes in any folder at any time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

fail() {
  echo "make-packages: $*" >&2
  exit 1
}
if (($# != 3)); then
  echo "usage: $0 BUILD_DIR OUT_DIR VERSION   (with SOURCE_DATE_EPOCH set)" >&2
  exit 2
fi
build=$1 out=$2 version=$3

# The time every file carries. A zip entry's time is a DOS time, local to its writer,
# from 1980 to 2107: the packages are written in UTC and refuse a time outside that.
[[ -n ${SOURCE_DATE_EPOCH:-} ]] ||
  fail "SOURCE_DATE_EPOCH is not set; set it to the commit's time, for example" \
    "SOURCE_DATE_EPOCH=\$(git log -1 --format=%ct)"
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
  fail "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '$SOURCE_DATE_EPOCH'"
((SOURCE_DATE_EPOCH >= 315532800 && SOURCE_DATE_EPOCH < 4354819200)) ||
  fail "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH is outside the times a zip can hold (1980 to 2107)"
export TZ=UTC

# Windows' version resource wants four numbers of up to 65535: 2.05 becomes 2.5.0.0.
[[ $version =~ ^[0-9]{1,5}(\.[0-9]{1,5}){0,3}$ ]] ||
  fail "the version must be one to four numbers joined by dots, not '$version'"
IFS=. read -r -a fields <<<"$version"
while ((${#fields[@]} < 4)); do fields+=(0); done
vi_version=
for field in "${fields[@]}"; do
  ((10#$field <= 65535)) || fail "the version $version has a number above 65535"
  vi_version+=${vi_version:+.}$((10#$field))
done

program=$build/backends/win32/Quillane.exe
exporter=$build/tools/quillane-export.exe
icon=$build/tools/quillane.ico
for file in "$program" "$exporter" "$icon"; do
  [[ -s $file ]] || fail "$file is missing: build the targets Quillane and quillane-export" \
    "of the mingw-w64 build first (see docs/packages.md)"
done
command -v zip >/dev/null || fail "zip is missing (scripts/setup installs it)"
command -v makensis >/dev/null || fail "makensis is missing (scripts/setup installs nsis)"
copyright=$(grep -m 1 '^Copyright ' "$source_dir/LICENSE") ||
  fail "$source_dir/LICENSE has no line that starts with 'Copyright '"

mkdir -p "$out" || fail "cannot make the folder $out"
out=$(cd "$out" && pwd)
zip_name=Quillane-$version-windows-x64.zip
setup_name=Quillane-$version-setup.exe

# Everything is made in a folder of its own inside OUT_DIR and renamed into place at the
# end, so an older package stays whole until its successor is.
work=$(mktemp -d "$out/.make-packages.XXXXXX") || fail "cannot write into $out"
trap 'rm -rf "$work"' EXIT
stage=$work/stage
mkdir "$stage"

cp "$program" "$exporter" "$source_dir/LICENSE" "$icon" "$stage/"
# The README for Windows' editors: the version filled in, a byte-order mark, CR LF.
{
  printf '\357\273\277'
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt"
} >"$stage/README.txt"
if grep -q '@[A-Z_]*@' "$stage/README.txt"; then
  fail "README.txt has a placeholder left: $(grep -o '@[A-Z_]*@' "$stage/README.txt" | head -n 1)"
fi
chmod 0755 "$stage/Quillane.exe" "$stage/quillane-export.exe"
chmod 0644 "$stage/LICENSE" "$stage/README.txt" "$stage/quillane.ico"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*

# The zip: a fixed order, no folder entries, no extra fields (owner, Unix times).
(cd "$stage" && zip -X -D -9 -q "$work/$zip_name" Quillane.exe quillane-export.exe LICENSE \
  README.txt) || fail "zip could not write $zip_name"

if ! makensis -V2 -WX -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" -DVI_VERSION="$vi_version" \
  -DCOPYRIGHT="$copyright" -DSTAGE="$stage" -DOUTFILE="$work/$setup_name" \
  "$here/quillane.nsi" >"$work/makensis.log" 2>&1; then
  cat "$work/makensis.log" >&2
  fail "makensis could not make $setup_name (its output is above)"
fi

mv -f "$work/$zip_name" "$out/$zip_name"
mv -f "$work/$setup_name" "$out/$setup_name"
for name in "$zip_name" "$setup_name"; do
  echo "make-packages: $out/$name ($(stat -c %s "$out/$name") bytes)"
done
