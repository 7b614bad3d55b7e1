#!/usr/bin/env bash
# The Linux program on a real X server (Xvfb, the xcb platform), worked by real X input:
# the window opens centred at its size for the display's resolution, the screen shows the
# exporter's image pixel for pixel, the Up key and the spin box's up arrow step the depth,
# Tab and the space bar check the PNG box, a click on Save opens the folder chooser, and
# the files written are the exporter's, byte for byte (with a German user, the SVG keeps
# its "." decimal point).
#
# Usage: x11_session_test.sh QUILLANE QUILLANE_EXPORT DPI LANG
# Starts an X server of its own (Xvfb), which picks a free display number itself
# (-displayfd), so that tests started together never race for one.
set -euo pipefail
program=$1 exporter=$2 dpi=$3 lang=$4
screen_width=1280 screen_height=1024

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo xrdb import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
pid= xvfb=
cleanup() {
  local status=$?
  for process in $pid $xvfb; do
    kill "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# -noreset keeps the resolution xrdb sets below once xrdb has disconnected.
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
number=$(tr -dc 0-9 <"$work/display")
[[ -n $number ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number

# The display's logical resolution, as a desktop sets it for Qt and every X program.
echo "Xft.dpi: $dpi" | xrdb -merge
mkdir -p "$work/home" "$work/saved" "$work/expected"
HOME=$work/home LANG=$lang LC_ALL= LANGUAGE= QT_QPA_PLATFORM=xcb "$program" \
  >"$work/program.log" 2>&1 &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillane 1\.00$' | head -1) ||
  fail "no window appeared"
read -r x y width height < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
       /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}')
scale=$(awk -v d="$dpi" 'BEGIN{print d / 96}')
# An expression in reals, rounded half to even, as the program rounds.
round() { awk "BEGIN{v = $1; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r}"; }
expect_width=$(round "300 * $scale") expect_height=$(round "380 * $scale")
[[ $width == "$expect_width" && $height == "$expect_height" ]] ||
  fail "inner size ${width}x$height, expected ${expect_width}x$expect_height at $dpi dpi"
# No window manager here, so no frame: the inner area itself is centred.
[[ $x == $(((screen_width - width) / 2)) && $y == $(((screen_height - height) / 2)) ]] ||
  fail "window at $x,$y is not centred"

# Control places by the layout's formulas, for this scale.
at() { round "$1"; }
view_x=$(at "10 * $scale") view_side=$(at "$width - 20 * $scale")
[[ $view_side -gt $(at "$height - 20 * $scale - 80 * $scale") ]] &&
  view_side=$(at "$height - 20 * $scale - 80 * $scale")

# Waits until the image view on screen equals the exporter's PNG for this window and
# depth, or gives up after a few seconds.
expect_screen() {
  local depth=$1
  rm -f "$work/expected"/*
  "$exporter" --depth "$depth" --client "${width}x$height" --dpi "$dpi" --png \
    --out "$work/expected" >/dev/null
  local reference=("$work/expected"/*.png)
  for _ in $(seq 40); do
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${view_side}x${view_side}+$((x + view_x))+$((y + view_x))" \
      +repage "$work/screen.png"
    local differing
    differing=$(compare -metric AE "$work/screen.png" "${reference[0]}" null: 2>&1 || true)
    [[ $differing == 0 ]] && return 0
    sleep 0.25
  done
  fail "the screen differs from the exporter's image of depth $depth in $differing pixels"
}

# Keys go to the window that has the input focus: wait until that is `window`.
await_focus() {
  for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null || true) == "$1" ]] && return 0
    sleep 0.05
  done
  fail "the $2 did not get the keyboard focus"
}

expect_screen 0
await_focus "$window" "program's window"

# The Up key in the focused spin field, then a click on the field's up arrow (the right
# part of the box, upper half): depth 2.
xdotool key --clearmodifiers Up
spin_right=$((x + $(at "10 * $scale + 55 * $scale + 5 * $scale") + $(at "40 * $scale")))
spin_top=$((y + $(at "$height - 70 * $scale")))
xdotool mousemove $((spin_right - 4)) $((spin_top + 3)) click 1
expect_screen 2

# Tab to the SVG box, Tab to the PNG box, and check it with the space bar: both formats.
xdotool key --clearmodifiers Tab Tab space
# A click in the middle of Save.
save_x=$((x + $(at "$width - 10 * $scale - 70 * $scale") + $(at "70 * $scale") / 2))
save_y=$((y + $(at "$height - 70 * $scale") + $(at "25 * $scale") / 2))
xdotool mousemove "$save_x" "$save_y" click 1

# The chooser: the folder typed into its name field, confirmed with Return.
prompt='Where to save the file\(s\)\?'
[[ $lang == de* ]] && prompt='Wo soll\(en\) die Datei\(en\) gespeichert werden\?'
chooser=$(timeout 20 xdotool search --sync --onlyvisible --name "^$prompt\$" | head -1) ||
  fail "no folder chooser appeared"
await_focus "$chooser" "folder chooser"
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/saved/"
sleep 0.3
xdotool key --clearmodifiers Return

base=Quillane_2_$(printf '%04dx%04d' "$view_side" "$view_side")
for _ in $(seq 40); do
  [[ -f $work/saved/$base.svg && -f $work/saved/$base.png ]] && break
  sleep 0.25
done
ls "$work/saved"
rm -f "$work/expected"/*
LANG=C.UTF-8 LC_ALL= "$exporter" --depth 2 --client "${width}x$height" --dpi "$dpi" \
  --out "$work/expected" >/dev/null
for file in "$base.svg" "$base.png"; do
  [[ -f $work/saved/$file ]] || fail "$file was not saved"
  cmp "$work/saved/$file" "$work/expected/$file" || fail "$file differs from the exporter's"
done
grep -q '[0-9]\.[0-9]' "$work/saved/$base.svg" || fail "no decimal point in the SVG"
echo "x11 session at $dpi dpi, $lang: passed"
