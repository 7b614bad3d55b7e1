#!/usr/bin/env bash
# The Linux program as a native Wayland client of sway, in a Debian 13 system (ROOT, with
# the program's package installed and this machine's /tmp mounted at its /tmp): sway's
# headless back end and software renderer, one output at SCALE (1, 1.25, 2), screenshots by
# grim, keys through sway's virtual keyboard (wtype), the window sized by sway's own
# command. Qt 6.8 learns a fractional scale for the window once it is on the output.
#
# The program opens in a fresh home: its inner area on screen has the size for 96 dpi
# times the scale, in device pixels, and the picture is the exporter's image for that
# resolution one to one. The Up key steps the depth, and a new size from the compositor
# re-renders the picture at the window's new size; both are the exporter's image. Tab and
# the space bar tick the PNG box and press Save, the folder typed into the chooser gets
# the SVG and PNG files of the picture shown, the exporter's bytes. The program is ended;
# it has written nothing into its home.
#
# With SUITE (the GUI behaviour suite's Qt program, built on this machine: Qt keeps its
# binary interface from 6.4 to 6.8), the suite runs too, in the same compositor: the
# status line's texts, the layout and the saves at the output's scale.
#
# Usage: sway_session_test.sh ROOT SCALE LANG [SUITE]   (as root; QUILLANE_KEEP_SCREEN=FILE
# keeps the last screenshot of a picture that differs)
set -euo pipefail
root=$1 scale=$2 lang=$3 suite=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in convert compare identify chroot; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done
[[ -x $root/usr/bin/quillane ]] || fail "the program is not installed in $root"

# A command inside the Debian 13 system, in the folder it is started from; one process,
# so that a command started in the background is ended by its own number.
enter=(chroot "$root" /bin/sh -c 'cd "$1" 2>/dev/null || cd /; shift; exec "$@"' in-root)
in_root() { "${enter[@]}" "$PWD" "$@"; }

work=$(mktemp -d)
[[ -d $root$work ]] || fail "$root/tmp is not this machine's /tmp"
pid='' compositor='' keyboard=''
cleanup() {
  local status=$?
  for process in $pid $keyboard $compositor; do
    kill "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# One output of 1600 x 1200 device pixels on black, no bar, no borders; every window
# floats, as on a desktop that does not tile, so that it keeps the size it asks for.
cat >"$work/sway.conf" <<CONF
output HEADLESS-1 mode 1600x1200 scale $scale bg #000000 solid_color
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable
xwayland disable
CONF
"${enter[@]}" / env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 HOME="$work" \
  sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 &
compositor=$!
socket=''
for _ in $(seq 200); do
  socket=$(cd "$XDG_RUNTIME_DIR" && find . -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' |
    head -n 1)
  ipc=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
  [[ -n $socket && -n $ipc ]] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
[[ -n $socket && -n $ipc ]] || fail "sway did not start: $(cat "$work/sway.log")"
desk=(env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$socket"
  SWAYSOCK="$ipc")

# The program's environment: this compositor, Qt's wayland platform and no X display, no
# frame of Qt's own (the window on screen is its inner area), the user's language.
session=("${desk[@]}" QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 LANG="$lang")

screenshot() { in_root "${desk[@]}" grim "$1" 2>/dev/null; }
# The bounding box of what is not black, as `width height x y`.
window_box() {
  local box
  box=$(convert "$1" -format '%@' info: 2>/dev/null || true)
  read -r width height x y _ <<<"${box//[x+]/ } 0 0 0 0"
}

dpi=$(awk -v s="$scale" 'BEGIN { printf "%.0f", 96 * s }')
# The picture's corner: 10 units from the inner area's top and left, rounded half to even.
margin=$(awk -v s="$scale" 'BEGIN { printf "%.0f", 10 * s }')
# expect_picture WIDTH HEIGHT DEPTH WHEN: waits until the screen shows a window of that
# inner size with the exporter's image of that depth at its corner.
expect_picture() {
  local want_width=$1 want_height=$2 depth=$3 when=$4 found='' differing=''
  rm -rf "$work/expected" && mkdir "$work/expected"
  in_root quillane-export --depth "$depth" --client "${want_width}x$want_height" --dpi "$dpi" \
    --png --out "$work/expected" >/dev/null
  local reference=("$work/expected"/*.png)
  side=$(identify -format '%w' "${reference[0]}")
  local deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    if screenshot "$work/screen.png"; then
      window_box "$work/screen.png"
      found="${width}x$height at $x,$y"
      if [[ $width == "$want_width" && $height == "$want_height" ]]; then
        convert "$work/screen.png" -crop "${side}x$side+$((x + margin))+$((y + margin))" +repage \
          "$work/view.png"
        differing=$(compare -metric AE "$work/view.png" "${reference[0]}" null: 2>&1 || true)
        [[ $differing == 0 ]] && return 0
      fi
    fi
    sleep 0.2
  done
  [[ $width == "$want_width" && $height == "$want_height" ]] ||
    fail "$when: the window on screen is ${found:-not found}, expected" \
      "${want_width}x$want_height at output scale $scale; the program said:" \
      "$(cat "$work/program.log")"
  [[ -n ${QUILLANE_KEEP_SCREEN:-} ]] && cp "$work/screen.png" "$QUILLANE_KEEP_SCREEN"
  fail "$when: the picture differs from the exporter's ${side}-pixel image of depth $depth" \
    "in $differing pixels"
}
keys() { in_root "${desk[@]}" wtype "$@"; }

# The seat's keyboard, there before the program starts as a desktop's is: a client binds a
# keyboard when the seat says it has one, and the keys of a keyboard that comes and goes
# with a single wtype would be gone before the program had bound it.
"${enter[@]}" / "${desk[@]}" wtype -s 3600000 &
keyboard=$!

home=$work/home
mkdir -p "$home" "$work/elsewhere" "$work/saved"
"${enter[@]}" "$work/elsewhere" "${session[@]}" HOME="$home" quillane >"$work/program.log" 2>&1 &
pid=$!

read -r open_width open_height < <(awk -v s="$scale" \
  'BEGIN { printf "%.0f %.0f\n", 300 * s, 380 * s }')
expect_picture "$open_width" "$open_height" 0 "opening"
keys -k Up
expect_picture "$open_width" "$open_height" 1 "the Up key"
# A new size, in the compositor's logical pixels, as a user's drag gives it.
in_root "${desk[@]}" swaymsg '[app_id="quillane"]' resize set width 400 px height 500 px \
  >/dev/null || fail "sway did not resize the window"
read -r new_width new_height < <(awk -v s="$scale" \
  'BEGIN { printf "%.0f %.0f\n", 400 * s, 500 * s }')
expect_picture "$new_width" "$new_height" 1 "a new size"
shown_side=$side

# Tab to the PNG box, tick it, Tab to Save and press it; the chooser takes the folder.
keys -k Tab -k Tab -k space -k Tab -k space
sleep 1
keys "$work/saved" -k Return
name=$(printf 'Quillane_1_%04dx%04d' "$shown_side" "$shown_side")
for _ in $(seq 100); do
  [[ -f $work/saved/$name.svg && -f $work/saved/$name.png ]] && break
  sleep 0.1
done
[[ -f $work/saved/$name.svg && -f $work/saved/$name.png ]] ||
  fail "Save wrote no $name.svg and .png into the folder typed: $(ls "$work/saved")"
rm -rf "$work/expected" && mkdir "$work/expected"
in_root quillane-export --depth 1 --client "${new_width}x$new_height" --dpi "$dpi" \
  --out "$work/expected" >/dev/null
for file in "$name.svg" "$name.png"; do
  cmp -s "$work/saved/$file" "$work/expected/$file" ||
    fail "the saved $file is not the exporter's"
done

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[[ -z $(find "$home" -mindepth 1) ]] ||
  fail "the program wrote into its home: $(find "$home" -mindepth 1 | tr '\n' ' ')"
echo "sway session at output scale $scale, $lang: the window opened at" \
  "${open_width}x$open_height with the exporter's picture; the Up key and a new size of" \
  "${new_width}x$new_height re-rendered it; Save wrote $name.svg and .png"

if [[ -n $suite ]]; then
  mkdir -p "$work/suite-home"
  # Where the Debian 13 system sees it.
  cp "$suite" "$work/suite"
  german=0
  [[ $lang == de* ]] && german=1
  (cd "$work/elsewhere" && in_root "${session[@]}" HOME="$work/suite-home" \
    QUILLANE_EXPECT_GERMAN=$german QT_IM_MODULE=none "$work/suite" --gtest_filter=-*RandomTexts*) \
    >"$work/suite.log" 2>&1 ||
    fail "the GUI behaviour suite failed under sway at scale $scale:
$(cat "$work/suite.log")"
  grep -E '^\[  (PASSED|SKIPPED) ' "$work/suite.log" || true
fi
echo "sway session at output scale $scale, $lang: passed"
