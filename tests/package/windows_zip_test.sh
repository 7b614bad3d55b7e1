#!/usr/bin/env bash
# The Windows zip as a user gets it: its entries and texts, then unpacked under Wine into a
# folder whose name has blanks and letters beyond ASCII. From there Quillane.exe opens its
# window, titled with the version, and shows the exporter's picture pixel for pixel after
# the depth is raised by the keyboard; and quillane-export.exe writes the same bytes as
# the Linux exporter.
#
# Usage: windows_zip_test.sh ZIP LINUX_EXPORTER
#   ZIP             Quillane-VERSION-windows-x64.zip (the version is taken from its name)
#   LINUX_EXPORTER  the native build's quillane-export
# Runs in a Wine prefix and an X server (Xvfb) of its own, both gone when it ends. Every
# failure says why on stderr; exit status 0 when everything held.
set -euo pipefail
# Whatever stops this script unforeseen, in a function too, says where.
set -o errtrace
trap 'echo "windows zip: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
runners=$source_dir/scripts/lib

if (($# != 2)); then
  echo "usage: $0 ZIP LINUX_EXPORTER" >&2
  exit 2
fi
fail() {
  echo "windows zip: FAILED: $*" >&2
  exit 1
}
[[ -f $1 ]] || fail "no zip at $1"
[[ -x $2 ]] || fail "no Linux exporter at $2"
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
linux_exporter=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[[ $(basename "$zip") =~ ^Quillane-([0-9.]+)-windows-x64\.zip$ ]] ||
  fail "$(basename "$zip") is not named Quillane-VERSION-windows-x64.zip"
version=${BASH_REMATCH[1]}
for tool in unzip zipinfo Xvfb xdotool xwininfo import convert compare identify; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (scripts/setup installs unzip, xvfb, xdotool, x11-utils, imagemagick)"
done

work=$(mktemp -d)
prefix=$work/prefix
xvfb='' quillane='' keep=()
run=("$runners/wine-run" --prefix "$prefix")
cleanup() {
  local status=$?
  [[ -n $quillane ]] && kill "$quillane" 2>/dev/null
  # The prefix's Wine server must not outlive the display it is bound to.
  [[ -f $prefix/.prefix-ready ]] && "${run[@]}" --stop
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; fi
  if ((status != 0 && ${#keep[@]} > 0)); then
    kept=$(mktemp -d "${TMPDIR:-/tmp}/windows-zip-test.XXXXXX")
    cp "${keep[@]}" "$kept/" 2>/dev/null && echo "windows zip: the screenshots are kept in $kept" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# Nothing of this test reaches the user's home or the desktop's menus.
export HOME=$work/home WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir "$HOME"
# English texts, and a UTF-8 locale, in which Wine reads the arguments' letters.
export LC_ALL='' LANG=C.UTF-8

# The entries: these four in this order, each without extra fields and all of one time,
# so that no trace of the machine that packed them is left.
entries=$(zipinfo -1 "$zip" | tr '\n' ' ') || fail "$zip is not a zip that unzip can read"
[[ $entries == "Quillane.exe quillane-export.exe LICENSE README.txt " ]] ||
  fail "the zip holds '$entries', not Quillane.exe, quillane-export.exe, LICENSE and README.txt"
extras=$(zipinfo -v "$zip" | grep 'length of extra field' | grep -cv ' 0 bytes' || true)
((extras == 0)) || fail "$extras of the zip's entries carry extra fields (zip without -X?)"
times=$(zipinfo -T -l "$zip" | awk '/^[-l]r/ { print $(NF - 1) }' | sort -u)
(($(wc -l <<<"$times") == 1)) || fail "the zip's entries carry different times: ${times//$'\n'/ }"
unzip -p "$zip" LICENSE | cmp -s - "$source_dir/LICENSE" || fail "the zip's LICENSE is not $source_dir/LICENSE"
unzip -p "$zip" README.txt >"$work/README.txt"
lines=$(wc -l <"$work/README.txt")
crlf=$(grep -c $'\r$' "$work/README.txt" || true)
((lines > 10 && crlf == lines)) || fail "README.txt has $lines lines, $crlf of them ended by CR LF"
head -n 1 "$work/README.txt" | grep -q "Quillane $version " ||
  fail "README.txt does not begin with the version $version: $(head -n 1 "$work/README.txt")"
grep -q 'quillane-export.exe --help' "$work/README.txt" || fail "README.txt does not name the exporter's --help"
! grep -q '@[A-Z_]*@' "$work/README.txt" || fail "README.txt has a placeholder left"

# A display and a Wine prefix of its own: Wine draws the frames, 96 dpi.
# shellcheck source=../../scripts/lib/start-xvfb.sh
source "$runners/start-xvfb.sh"
start_xvfb 1280x1024 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
"$runners/wine-gui-run" --prefix "$prefix" --dpi 96 --setup-only >"$work/setup.log" 2>&1 ||
  fail "the Wine prefix could not be made: $(cat "$work/setup.log")"
"${run[@]}" --prepare

folder_name='Schnee Flöckchen Ü'
windows_folder="C:\\Program Files\\$folder_name"
folder=$prefix/drive_c/Program\ Files/$folder_name
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "the zip could not be unpacked into $folder"

# The exporter from that folder, into folders beside it, for a few windows; the Linux one
# must write the same files.
mkdir -p "$folder/out" "$work/linux"
(cd "$folder" && timeout 60 "${run[@]}" "$windows_folder\\quillane-export.exe" --help) \
  >"$work/help.txt" 2>&1 || fail "quillane-export.exe --help failed: $(cat "$work/help.txt")"
grep -q '^Usage: quillane-export' "$work/help.txt" ||
  fail "quillane-export.exe --help printed no usage: $(head -c 300 "$work/help.txt")"
cases=(
  "depth-5|--depth -5"
  "depth0|--depth 0"
  "depth3-641x517|--depth 3 --client 641x517"
  "depth5-side500|--depth 5 --side 500"
  "depth3-120dpi|--depth 3 --client 800x601 --dpi 120"
  "depth-5-120dpi|--depth -5 --client 375x475 --dpi 120"
)
compared=0
for case in "${cases[@]}"; do
  name=${case%%|*}
  read -r -a args <<<"${case#*|}"
  mkdir "$folder/out/$name" "$work/linux/$name"
  (cd "$folder" && timeout 60 "${run[@]}" "$windows_folder\\quillane-export.exe" "${args[@]}" \
    --out "$windows_folder\\out\\$name") >"$work/export.log" 2>&1 ||
    fail "quillane-export.exe ${args[*]} failed in $windows_folder: $(cat "$work/export.log")"
  "$linux_exporter" "${args[@]}" --out "$work/linux/$name" >/dev/null ||
    fail "the Linux exporter failed for ${args[*]}"
  windows_files=$(cd "$folder/out/$name" && ls)
  linux_files=$(cd "$work/linux/$name" && ls)
  [[ $windows_files == "$linux_files" && -n $linux_files ]] ||
    fail "for ${args[*]} quillane-export.exe wrote '${windows_files//$'\n'/ }'," \
      "the Linux exporter '${linux_files//$'\n'/ }'"
  for file in $linux_files; do
    cmp -s "$folder/out/$name/$file" "$work/linux/$name/$file" ||
      fail "for ${args[*]} the two exporters wrote different bytes into $file"
    compared=$((compared + 1))
  done
done
echo "windows zip: quillane-export.exe in '$windows_folder' wrote the Linux exporter's bytes" \
  "in ${#cases[@]} cases ($compared files)"

# The program from that folder: its window, with the version in its title.
"${run[@]}" "$windows_folder\\Quillane.exe" >"$work/program.log" 2>&1 &
quillane=$!
title="Quillane $version"
window=
for _ in $(seq 150); do
  window=$(xdotool search --name "^${title//./\\.}\$" 2>/dev/null | head -n 1) && [[ -n $window ]] && break
  kill -0 "$quillane" 2>/dev/null ||
    fail "Quillane.exe ended before its window opened: $(cat "$work/program.log")"
  sleep 0.2
done
[[ -n $window ]] || fail "no window titled '$title' opened within 30 seconds"
echo "windows zip: Quillane.exe opened its window '$title'"

# Three steps up by the keyboard: the window must show the exporter's depth-3 picture
# for the window it opens (the exporter's default window).
xdotool windowfocus "$window"
sleep 0.3
xdotool key Up Up Up
sleep 1
geometry=$(xwininfo -id "$window") || fail "xwininfo cannot see the window $window"
read -r x y width height < <(awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
  /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }' <<<"$geometry")
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$work/window.png"
keep=("$work/window.png")
(cd "$folder" && timeout 60 "${run[@]}" "$windows_folder\\quillane-export.exe" --depth 3 --png \
  --out "$windows_folder\\out") >"$work/export.log" 2>&1 ||
  fail "quillane-export.exe --depth 3 --png failed: $(cat "$work/export.log")"
expected=$(ls "$folder"/out/Quillane_3_*.png)
cp "$expected" "$work/expected.png"
keep+=("$work/expected.png")
side=$(identify -format %w "$expected")

# Where the picture lies in the window: every offset at which each black pixel of the
# exporter's picture is black on the screen too; then the whole square is compared.
black_pixels() {
  convert "$1" -alpha off -depth 8 txt:- | awk -F'[,: ]+' '/#000000( |$)/ { print $1, $2 }'
}
black_pixels "$expected" >"$work/expected.black"
black_pixels "$work/window.png" >"$work/window.black"
wanted=$(wc -l <"$work/expected.black")
((wanted > 500)) || fail "the exporter's depth-3 picture has only $wanted black pixels"
offsets=$(awk 'BEGIN { n = 0; m = 0 }
  FNR == NR { px[n] = $1; py[n] = $2; n++; next }
  { black[$1 " " $2] = 1; bx[m] = $1; by[m] = $2; m++ }
  END {
    for (i = 0; i < m; i++) {
      dx = bx[i] - px[0]; dy = by[i] - py[0]
      for (j = 0; j < n; j++) {
        key = (px[j] + dx) " " (py[j] + dy)
        if (!(key in black)) break
      }
      if (j == n) print dx, dy
    }
  }' "$work/expected.black" "$work/window.black")
[[ -n $offsets ]] ||
  fail "the window does not show the exporter's $side x $side depth-3 picture" \
    "($(wc -l <"$work/window.black") black pixels in the window, $wanted in the picture)"
read -r image_x image_y <<<"$offsets"
convert "$work/window.png" -crop "${side}x${side}+${image_x}+${image_y}" +repage "$work/shown.png"
differing=$(compare -metric AE "$work/shown.png" "$expected" null: 2>&1 || true)
[[ $differing == 0 ]] ||
  fail "the window's $side x $side picture at ($image_x, $image_y) differs from the" \
    "exporter's in $differing pixels"
echo "windows zip: the window shows the exporter's depth-3 picture ($side x $side," \
  "$wanted black pixels) at ($image_x, $image_y) of the window"

# Closed as a user closes it: the program ends by itself, with status 0.
xdotool key alt+F4
status=0
for _ in $(seq 50); do
  kill -0 "$quillane" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$quillane" 2>/dev/null; then fail "Quillane.exe did not end within 10 seconds of Alt+F4"; fi
wait "$quillane" || status=$?
quillane=
((status == 0)) || fail "Quillane.exe ended with status $status after Alt+F4"
keep=()
echo "windows zip: passed"
