#!/usr/bin/env bash
# The Linux program on a real X server (Xvfb, the xcb platform), worked by real X input,
# twice, each time in a fresh home of its own with every XDG folder following HOME, and
# started in another folder.
#
# The first run: the window opens centred at its size for the display's resolution, the
# screen shows the exporter's image pixel for pixel, the Up key and the spin box's up
# arrow step the depth, Tab and the space bar check the PNG box, a click on Save opens the
# folder chooser, and the files written into the folder typed there are the exporter's,
# byte for byte (with a German user, the SVG keeps its "." decimal point). A second save
# confirms the chooser as it opens: with no desktop folder in this home it opens in the
# home folder, and the files land there.
#
# The second run is started with Qt's own options (-qwindowgeometry, -reverse, -style,
# -platform, -display), which the program ignores: its window opens where and as large as
# in the first run and looks the same, pixel for pixel (the spin field with its blinking
# cursor aside). Its home names a desktop folder that does not exist (XDG_DESKTOP_DIR in
# ~/.config/user-dirs.dirs): the chooser still opens, in the home folder, and a save there
# works.
#
# Each run ends as a user ends it, by the window's close box (exit status 0), and leaves
# nothing new in its home but the files it saved: no settings of Qt's file dialog, no
# cache. The session at 120 dpi, for a German user, is a GNOME user's, where Qt takes
# GTK's theme and would make GTK's own file chooser too, which writes a cache, settings
# and a folder for its recent files.
#
# With a window manager (WM: the command of a small one that frames a window only once it
# is mapped, as evilwm does), the run is short: the window opens with its frame centred,
# the user drags it elsewhere by the window manager's own move (Alt and the left button),
# and it stays where it was dropped; then the close box ends the program.
#
# Usage: x11_session_test.sh QUILLANE QUILLANE_EXPORT CLOSE_WINDOW DPI LANG DESKTOP [WM]
# (DESKTOP: the XDG_CURRENT_DESKTOP of the session, or "none"; WM: none when not given)
# Starts an X server of its own (Xvfb), which picks a free display number itself
# (-displayfd), so that tests started together never race for one.
#
# A desktop session has its D-Bus session bus, and with at-spi2-core the accessibility
# bus, before any program starts; so has this one: the script runs itself again inside
# dbus-run-session, with a scratch home and runtime folder of the session's own, and
# starts the accessibility bus before a program's home is looked at. A program started
# with no session bus would have one launched for it, and the accessibility bus with it,
# which write into the program's home (~/.dbus, ~/.cache/at-spi, ~/.cache/dconf): the
# session's doing, not the program's.
set -euo pipefail
if [[ -z ${QUILLANE_X11_SESSION_BUS:-} ]] && command -v dbus-run-session >/dev/null; then
  session_home=$(mktemp -d)
  mkdir -m 700 "$session_home/runtime"
  status=0
  QUILLANE_X11_SESSION_BUS=1 HOME=$session_home XDG_RUNTIME_DIR=$session_home/runtime \
    dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$session_home"
  exit "$status"
fi
program=$1 exporter=$2 closer=$3 dpi=$4 lang=$5 desktop=$6 wm=${7:-none}
screen_width=1280 screen_height=1024

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo xrdb import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
pid= xvfb= manager=
cleanup() {
  local status=$?
  for process in $pid $manager $xvfb; do
    kill "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# -noreset keeps the resolution xrdb sets below once xrdb has disconnected.
# shellcheck source=../../../scripts/lib/start-xvfb.sh
source "$(dirname "$0")/../../../scripts/lib/start-xvfb.sh"
start_xvfb "${screen_width}x${screen_height}" "$work/xvfb.log" -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# The display's logical resolution, as a desktop sets it for Qt and every X program.
echo "Xft.dpi: $dpi" | xrdb -merge
# The accessibility bus, where at-spi2-core provides it, up as in a desktop session.
if [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} && -f /usr/share/dbus-1/services/org.a11y.Bus.service ]]; then
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || fail "the accessibility bus did not start"
fi
mkdir -p "$work/elsewhere" "$work/expected"

# The session's desktop, and nothing else of the caller's that picks Qt's theme or style.
session=(-u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u XDG_CURRENT_DESKTOP)
[[ $desktop != none ]] && session+=(XDG_CURRENT_DESKTOP="$desktop")

# start HOME [ARGUMENTS...]: starts the program in HOME, from another folder, and finds its
# window: `window`, and its inner area `x`, `y`, `width`, `height`. What is in HOME is noted
# first, for `expect_new_in_home`.
start() {
  local home=$1
  shift
  find "$home" -mindepth 1 | sort >"$work/before"
  (cd "$work/elsewhere" &&
    exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
      -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS "${session[@]}" HOME="$home" LANG="$lang" LC_ALL= \
      LANGUAGE= QT_QPA_PLATFORM=xcb "$program" "$@") >"$work/program.log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillane 1\.00$' | head -1) ||
    fail "no window appeared${*:+ when started with $*}: $(cat "$work/program.log")"
  read -r x y width height < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
         /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}')
}

# Closes the window by its close box and waits for the program to end with status 0.
close() {
  "$closer" "$window" || fail "could not ask the window to close"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  local status=0
  kill -0 "$pid" 2>/dev/null && fail "the program did not end when its window was closed"
  wait "$pid" || status=$?
  pid=
  [[ $status == 0 ]] || fail "the program ended with status $status: $(cat "$work/program.log")"
}

# expect_new_in_home HOME PATH...: what is in HOME now and was not before the run is
# exactly the PATHs (relative to HOME).
expect_new_in_home() {
  local home=$1
  shift
  find "$home" -mindepth 1 | sort | comm -13 "$work/before" - | sed "s|^$home/||" >"$work/new"
  printf '%s\n' "$@" | sort >"$work/expected-new"
  cmp -s "$work/new" "$work/expected-new" ||
    fail "new in the home after the run: $(tr '\n' ' ' <"$work/new")(expected only $*)"
}

scale=$(awk -v d="$dpi" 'BEGIN{print d / 96}')
# An expression in reals, rounded half to even, as the program rounds.
round() { awk "BEGIN{v = $1; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r}"; }
at() { round "$1"; }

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

# The window's inner area on screen into FILE, the spin box covered: its field's cursor
# blinks. The pointer is moved off the window first, so that no control shows it hovering.
window_picture() {
  xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
  sleep 0.2
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${width}x$height+$x+$y" +repage -fill black \
    -draw "rectangle $spin_x,$spin_y $((spin_x + spin_width - 1)),$((spin_y + spin_height - 1))" \
    "$1"
}

# Presses Save and waits for the folder chooser, which gets the keyboard focus.
open_chooser() {
  xdotool mousemove "$save_x" "$save_y" click 1
  local prompt='Where to save the file\(s\)\?'
  [[ $lang == de* ]] && prompt='Wo soll\(en\) die Datei\(en\) gespeichert werden\?'
  chooser=$(timeout 20 xdotool search --sync --onlyvisible --name "^$prompt\$" | head -1) ||
    fail "no folder chooser appeared${1:+ $1}"
  await_focus "$chooser" "folder chooser"
  sleep 0.3
}

# await_files FOLDER FILE...: waits a few seconds for the FILEs to be in FOLDER.
await_files() {
  local folder=$1 file missing
  shift
  for _ in $(seq 40); do
    missing=
    for file in "$@"; do [[ -f $folder/$file ]] || missing+=" $file"; done
    [[ -z $missing ]] && return 0
    sleep 0.25
  done
  fail "not saved in $folder:$missing; saved files found: $(find "$work" -name 'Quillane_*' \
    -not -path "$work/expected/*" | tr '\n' ' ')"
}

# ---- Under a window manager: framed, centred by the frame, and moved by the user. ----
if [[ $wm != none ]]; then
  command -v "$wm" >/dev/null || fail "$wm is missing (scripts/setup installs it)"
  # The frame's font is the server's own "fixed": evilwm 1.4 (Debian 13) asks by default
  # for "variable", which only the 75- and 100-dpi font packages provide.
  wm_options=()
  [[ $(basename "$wm") == evilwm ]] && wm_options=(-fn fixed)
  "$wm" "${wm_options[@]}" >"$work/wm.log" 2>&1 &
  manager=$!
  # It has taken the screen once it tells the root window that it supports the EWMH.
  managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  for _ in $(seq 100); do
    managing && break
    sleep 0.05
  done
  managing || fail "$wm did not take the screen: $(cat "$work/wm.log")"
  home=$work/home
  mkdir -p "$home"
  start "$home"
  # frame_area: the frame the window manager put round the window, into fx fy fw fh
  # (xwininfo gives a window's outer corner, and its size without the border).
  frame_area() {
    local frame
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/{print $4}')
    read -r fx fy fw fh < <(xwininfo -id "$frame" |
      awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Border width/{b=$NF}
           /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w + 2 * b, h + 2 * b}')
  }
  sleep 0.5
  frame_area
  ((fw > width && fh > height)) || fail "$wm put no frame round the window"
  ((fx == (screen_width - fw) / 2 && fy == (screen_height - fh) / 2)) ||
    fail "under $wm the frame (${fw}x$fh) is at $fx,$fy, not centred (inner area at $x,$y)"
  # The window manager's own move: Alt and the left button held inside the window.
  xdotool mousemove $((fx + fw / 2)) $((fy + fh / 2)) keydown alt mousedown 1
  for step in 1 2 3 4 5; do
    sleep 0.05
    xdotool mousemove $((fx + fw / 2 - 40 * step)) $((fy + fh / 2 - 30 * step))
  done
  xdotool mouseup 1 keyup alt
  sleep 0.5
  moved_x=$fx moved_y=$fy
  frame_area
  ((fx == moved_x - 200 && fy == moved_y - 150)) ||
    fail "under $wm the window dragged from $moved_x,$moved_y by -200,-150 is at $fx,$fy:" \
      "it does not stay where the user puts it"
  close
  echo "x11 session under $wm: framed, centred, moved: passed"
  exit 0
fi

# ---- The first run, without arguments, in a home with no desktop folder. ----
home=$work/home
mkdir -p "$home/Saved"
start "$home"
expect_width=$(round "300 * $scale") expect_height=$(round "380 * $scale")
[[ $width == "$expect_width" && $height == "$expect_height" ]] ||
  fail "inner size ${width}x$height, expected ${expect_width}x$expect_height at $dpi dpi"
# No window manager here, so no frame: the inner area itself is centred.
centre_x=$(((screen_width - width) / 2)) centre_y=$(((screen_height - height) / 2))
[[ $x == "$centre_x" && $y == "$centre_y" ]] || fail "window at $x,$y is not centred"

# Control places by the layout's formulas, for this scale.
view_x=$(at "10 * $scale") view_side=$(at "$width - 20 * $scale")
[[ $view_side -gt $(at "$height - 20 * $scale - 80 * $scale") ]] &&
  view_side=$(at "$height - 20 * $scale - 80 * $scale")
spin_x=$(at "10 * $scale + 55 * $scale + 5 * $scale") spin_y=$(at "$height - 70 * $scale")
spin_width=$(at "40 * $scale") spin_height=$(at "20 * $scale")
save_x=$((x + $(at "$width - 10 * $scale - 70 * $scale") + $(at "70 * $scale") / 2))
save_y=$((y + $(at "$height - 70 * $scale") + $(at "25 * $scale") / 2))

expect_screen 0
await_focus "$window" "program's window"
# The window as it opens, for the second run: taken until two pictures agree.
window_picture "$work/plain.png"
for _ in $(seq 20); do
  window_picture "$work/again.png"
  [[ $(compare -metric AE "$work/plain.png" "$work/again.png" null: 2>&1 || true) == 0 ]] && break
  mv "$work/again.png" "$work/plain.png"
done

# The Up key in the focused spin field, then a click on the field's up arrow (the right
# part of the box, upper half): depth 2.
xdotool key --clearmodifiers Up
xdotool mousemove $((x + spin_x + spin_width - 4)) $((y + spin_y + 3)) click 1
expect_screen 2

# Tab to the SVG box, Tab to the PNG box, and check it with the space bar: both formats.
xdotool key --clearmodifiers Tab Tab space

# The chooser: the folder typed into its name field, confirmed with Return.
open_chooser
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$home/Saved/"
sleep 0.3
xdotool key --clearmodifiers Return

base=Quillane_2_$(printf '%04dx%04d' "$view_side" "$view_side")
await_files "$home/Saved" "$base.svg" "$base.png"
rm -f "$work/expected"/*
LANG=C.UTF-8 LC_ALL= "$exporter" --depth 2 --client "${width}x$height" --dpi "$dpi" \
  --out "$work/expected" >/dev/null
for file in "$base.svg" "$base.png"; do
  cmp "$home/Saved/$file" "$work/expected/$file" || fail "$file differs from the exporter's"
done
grep -q '[0-9]\.[0-9]' "$home/Saved/$base.svg" || fail "no decimal point in the SVG"

# The chooser confirmed as it opens: no Desktop in this home, so it opens in the home.
open_chooser "a second time"
xdotool key --clearmodifiers Return
await_files "$home" "$base.svg" "$base.png"

close
expect_new_in_home "$home" "Saved/$base.svg" "Saved/$base.png" "$base.svg" "$base.png"

# ---- The second run, with Qt's options, in a home whose desktop folder is missing. ----
home=$work/home2
mkdir -p "$home/.config"
# shellcheck disable=SC2016  # $HOME is for the XDG reader, as in every user-dirs.dirs
echo 'XDG_DESKTOP_DIR="$HOME/Gone/Desktop"' >"$home/.config/user-dirs.dirs"
arguments=(-qwindowgeometry 500x200+0+0 -reverse -style windows -platform offscreen
  -display :99999)
start "$home" "${arguments[@]}"
[[ $width == "$expect_width" && $height == "$expect_height" && $x == "$centre_x" &&
  $y == "$centre_y" ]] ||
  fail "started with ${arguments[*]}: inner area ${width}x$height at $x,$y, expected" \
    "${expect_width}x$expect_height at $centre_x,$centre_y"
expect_screen 0
await_focus "$window" "program's window"
for _ in $(seq 20); do
  window_picture "$work/with-arguments.png"
  differing=$(compare -metric AE "$work/plain.png" "$work/with-arguments.png" null: 2>&1 || true)
  [[ $differing == 0 ]] && break
done
[[ $differing == 0 ]] ||
  fail "started with ${arguments[*]}, the window differs in $differing pixels from the plain start"

# The desktop folder named does not exist: the chooser opens in the home all the same.
open_chooser "with a missing desktop folder"
xdotool key --clearmodifiers Return
base=Quillane_0_$(printf '%04dx%04d' "$view_side" "$view_side")
await_files "$home" "$base.svg"

close
expect_new_in_home "$home" "$base.svg"
echo "x11 session at $dpi dpi, $lang, desktop $desktop: passed"
