#!/usr/bin/env bash
# The shipped Quillane.exe, started by its own entry under Wine in a virtual display of its
# own, its frame's corner dragged by X input (xdotool): while the mouse button is still
# held, the picture on the screen must already be the exporter's picture for the window's
# new size. Windows keeps the program's thread in its own sizing loop for the whole drag,
# so this holds only when the entry has installed the runner of the program's events; the
# GUI suites install their own and cannot see it missing. Once the button is let go, the
# window must look as it does painted afresh: no control left old pixels behind.
#
# Usage: frame_drag_test.sh --prefix DIR [--wine PATH] QUILLANE.EXE WINDOW_PROBE.EXE
#                           QUILLANE-EXPORT.EXE
# Every failure says why on stderr; exit status 0 when the picture followed the drag.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runners=$(cd "$here/../../../scripts/lib" && pwd)

prefix=
wine_args=()
while (($# > 0)); do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --wine) wine_args=(--wine "$2"); shift 2 ;;
    *) break ;;
  esac
done
if [[ -z $prefix ]] || (($# != 3)); then
  echo "usage: $0 --prefix DIR [--wine PATH] QUILLANE.EXE WINDOW_PROBE.EXE QUILLANE-EXPORT.EXE" >&2
  exit 2
fi
program=$1 probe=$2 exporter=$3
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

fail() {
  echo "frame drag: FAILED: $*" >&2
  exit 1
}
for tool in Xvfb xdotool import convert compare identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs xvfb, xdotool and imagemagick)"
done

work=$(mktemp -d)
xvfb= quillane=
run=("$runners/wine-run" "${wine_args[@]}" --prefix "$prefix")
cleanup() {
  [[ -n $quillane ]] && kill "$quillane" 2>/dev/null
  # The prefix's Wine server must not outlive the display it is bound to.
  "${run[@]}" --stop
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; fi
  rm -rf "$work"
  true
}
trap cleanup EXIT

# A display of its own.
# shellcheck source=../../../scripts/lib/start-xvfb.sh
source "$(dirname "$0")/../../../scripts/lib/start-xvfb.sh"
start_xvfb 1280x1024 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# The GUI tests' prefix and settings (Wine draws the frames, 96 dpi), English texts.
"$runners/wine-gui-run" --prefix "$prefix" --dpi 96 "${wine_args[@]}" --setup-only
export LC_ALL= LANG=C.UTF-8
"${run[@]}" "$program" >"$work/program.log" 2>&1 &
quillane=$!

# What the probe says of the program's window, as variables; true when it found it.
probe() {
  local said
  said=$("${run[@]}" "$probe" "$@" 2>/dev/null | tr -d '\r') || return 1
  eval "$said"
}
# The window is open once its controls are: its frame comes first (a busy machine can
# show it before the picture and the status line).
for _ in $(seq 150); do
  probe && [[ -n ${image_width:-} && -n ${status+said} ]] && break
  kill -0 "$quillane" 2>/dev/null || fail "Quillane.exe ended before its window opened: $(cat "$work/program.log")"
  sleep 0.2
done
[[ -n ${image_width:-} && -n ${status+said} ]] ||
  fail "Quillane.exe's window did not open with its picture and status line within 30 seconds"
sleep 1
probe || fail "the probe lost the window"
start_width=$inner_width start_height=$inner_height start_image=$image_width

# The corner's last pixel but one, pressed, and moved in steps as a hand moves it.
corner_x=$((frame_x + frame_width - 2)) corner_y=$((frame_y + frame_height - 2))
grow_x=170 grow_y=110
xdotool mousemove "$corner_x" "$corner_y"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  sleep 0.1
  xdotool mousemove "$((corner_x + grow_x * step / 10))" "$((corner_y + grow_y * step / 10))"
done
sleep 1.5

# Still held: where the window and its picture are now, and what the screen shows.
probe || fail "the probe found no window during the drag"
import -window root "$work/held.png"
xdotool mouseup 1
held_width=$inner_width held_height=$inner_height held_status=${status:-}

# Let go: the window's inner area as the drag left it, and as the same window shows it
# painted afresh, as a window newly opened at that size would be. Every control that moved
# must have been painted at its new place and wiped from its old one. The spin field is
# covered: its cursor blinks. (The places are the held probe's: letting go moves nothing.)
# inner_area PNG: the inner area from a screenshot taken now.
inner_area() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${inner_width}x${inner_height}+${inner_x}+${inner_y}" +repage \
    -fill black -draw "rectangle $((field_x - inner_x)),$((field_y - inner_y)) \
      $((field_x - inner_x + field_width - 1)),$((field_y - inner_y + field_height - 1))" "$1"
}
sleep 1
inner_area "$work/dragged.png"
probe --repaint || fail "the probe found no window to paint afresh"
sleep 1
inner_area "$work/fresh.png"
stale=$(compare -metric AE "$work/dragged.png" "$work/fresh.png" "$work/stale.png" 2>&1 || true)
[[ $stale == 0 ]] ||
  fail "after the drag, $stale pixels of the window differ from the same window painted" \
    "afresh: controls left old pixels behind"

echo "frame drag: inner area $start_width x $start_height at the start, picture $start_image;" \
  "held at $held_width x $held_height, picture ${image_width} x ${image_height} at" \
  "($image_x, $image_y), status '$held_status'"
((held_width == start_width + grow_x && held_height == start_height + grow_y)) ||
  fail "the drag did not size the window: its inner area is $held_width x $held_height," \
    "not $((start_width + grow_x)) x $((start_height + grow_y))"

# The exporter's picture for this inner size at 96 dpi.
"${run[@]}" "$exporter" --depth 0 --client "${held_width}x${held_height}" --dpi 96 --png \
  --out "Z:${work//\//\\}" >"$work/export.log" 2>&1 ||
  fail "the exporter failed: $(cat "$work/export.log")"
expected=$(ls "$work"/Quillane_0_*.png)
side=$(identify -format %w "$expected")
((image_width == side && image_height == side)) ||
  fail "while the frame was dragged, the picture stayed $image_width x $image_height; for the" \
    "window's inner $held_width x $held_height it is $side x $side once the program's events" \
    "run: they did not run inside Windows' sizing loop (no held-thread step set?)"
convert "$work/held.png" -crop "${side}x${side}+${image_x}+${image_y}" +repage "$work/shown.png"
differing=$(compare -metric AE "$work/shown.png" "$expected" null: 2>&1 || true)
[[ $differing == 0 ]] ||
  fail "while the frame was dragged, the picture on the screen is not the exporter's" \
    "$side x $side picture: $differing pixels differ"
[[ $held_status == *"$side x $side" ]] ||
  fail "while the frame was dragged, the status line said '$held_status', not the picture's" \
    "size $side x $side"
echo "frame drag: the picture followed the drag before the mouse was let go"
