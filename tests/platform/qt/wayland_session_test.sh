#!/usr/bin/env bash
# The Linux program as a native Wayland client (Qt's wayland platform, no X display) under
# a compositor of its own: weston's headless back end at a whole output scale, its
# desktop shell on a black background, screenshots taken by weston-screenshooter.
#
# The program opens in a fresh home: its inner area on screen has the size for the
# display's scale, 96 dpi times the output scale, in device pixels, and the image view
# shows the exporter's image for that resolution one image pixel to one screen pixel. The
# program is then ended; it has written nothing into its home.
#
# weston's headless back end has no input device, so what needs input (the depth keys and
# arrows, resizing, Save through the folder chooser, the status sequence, the close box) is
# worked by the GUI behaviour suite's Qt driver, SUITE, in the same compositor, on the
# same wayland platform: the suite starts the program in its own process and compares its
# picture, status text and saved files with the exporter's at the program's scale. Its
# home stays empty too: the saves go into folders of the suite's own.
#
# Usage: wayland_session_test.sh QUILLANE QUILLANE_EXPORT SCALE LANG [SUITE]
# weston's socket and its runtime folder are the test's own, so tests started together
# never share a compositor.
set -euo pipefail
program=$1 exporter=$2 scale=$3 lang=$4 suite=${5:-}
# The output in weston's logical pixels; the screen has `scale` times as many device pixels
# along each side.
screen_width=800 screen_height=600

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in weston weston-screenshooter convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
pid='' compositor=''
cleanup() {
  local status=$?
  for process in $pid $compositor; do
    kill "$process" 2>/dev/null || true
    wait "$process" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# A runtime folder of the test's own, as a login session's: only its owner may enter.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket=quillane-test
# A black background and no panel, no lock screen and no animation: the program's window is
# the only thing on the screen that is not black, at whatever place the shell gives it.
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
# --debug lets weston-screenshooter take the screen.
weston --backend=headless-backend.so --width="$screen_width" --height="$screen_height" \
  --scale="$scale" --use-pixman --debug --socket="$socket" --config="$work/weston.ini" \
  --log="$work/weston.log" >/dev/null 2>&1 &
compositor=$!
for _ in $(seq 200); do
  [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || fail "weston did not start: $(cat "$work/weston.log")"

# The program's environment: this compositor and no X display, nothing of the caller's
# that picks Qt's theme, style or scale, and Qt's wayland platform, which Qt takes by itself
# in a Wayland session where it is installed. Qt draws no frame of its own, so that the
# window on screen is its inner area alone; the frame would not change what is inside.
session=(env -u DISPLAY -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u XDG_CURRENT_DESKTOP -u QT_SCALE_FACTOR
  -u QT_SCREEN_SCALE_FACTORS -u QT_WAYLAND_FORCE_DPI -u XDG_CONFIG_HOME -u XDG_CACHE_HOME
  -u XDG_DATA_HOME -u XDG_STATE_HOME WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
  QT_WAYLAND_DISABLE_WINDOWDECORATION=1 LANG="$lang" LC_ALL= LANGUAGE=)

# The screen into FILE, as weston-screenshooter writes it into the folder it runs in.
screenshot() {
  rm -rf "$work/shots"
  mkdir "$work/shots"
  (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) ||
    return 1
  mv "$work/shots"/*.png "$1"
}

home=$work/home
mkdir -p "$home" "$work/elsewhere" "$work/expected"
(cd "$work/elsewhere" && exec "${session[@]}" HOME="$home" "$program") \
  >"$work/program.log" 2>&1 &
pid=$!

dpi=$((96 * scale))
expect_width=$((300 * scale)) expect_height=$((380 * scale))
# The window: what is not black on the screen, once it has its opening size. Then the image
# view, at 10 units from the inner area's top and left, against the exporter's image.
"$exporter" --depth 0 --client "${expect_width}x$expect_height" --dpi "$dpi" --png \
  --out "$work/expected" >/dev/null
reference=("$work/expected"/*.png)
side=$(identify -format '%w' "${reference[0]}")
found='' differing=''
# Half a minute at most: a program built with the sanitizers on a busy machine takes some
# seconds to open.
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
  if screenshot "$work/screen.png"; then
    # The bounding box of what differs from the corners' black, as WxH+X+Y; none while
    # the screen is all black.
    box=$(convert "$work/screen.png" -format '%@' info: 2>/dev/null || true)
    read -r width height x y _ <<<"${box//[x+]/ } 0 0 0 0"
    found="${width}x$height at $x,$y"
    if [[ $width == "$expect_width" && $height == "$expect_height" ]]; then
      convert "$work/screen.png" -crop "${side}x$side+$((x + 10 * scale))+$((y + 10 * scale))" \
        +repage "$work/view.png"
      differing=$(compare -metric AE "$work/view.png" "${reference[0]}" null: 2>&1 || true)
      [[ $differing == 0 ]] && break
    fi
  fi
  sleep 0.25
done
[[ $width == "$expect_width" && $height == "$expect_height" ]] ||
  fail "the window on screen is ${found:-not found}, expected ${expect_width}x$expect_height" \
    "at output scale $scale; the program said: $(cat "$work/program.log")"
[[ $differing == 0 ]] ||
  fail "the image view differs from the exporter's ${side}-pixel image in $differing pixels"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[[ -z $(find "$home" -mindepth 1) ]] ||
  fail "the program wrote into its home: $(find "$home" -mindepth 1 | tr '\n' ' ')"
echo "wayland session at output scale $scale, $lang: the window is ${width}x$height, its" \
  "picture the exporter's ${side}-pixel image"

# The suite, in a home of its own: what the program does on input, at this scale.
if [[ -n $suite ]]; then
  mkdir -p "$work/suite-home"
  german=0
  [[ $lang == de* ]] && german=1
  # No input method: Qt's, which speaks the compositor's text-input protocol, asks the seat
  # for it on every key and crashes where there is no seat, as in weston's headless back
  # end; a desktop session always has one.
  (cd "$work/elsewhere" &&
    "${session[@]}" HOME="$work/suite-home" QUILLANE_EXPECT_GERMAN=$german QT_IM_MODULE=none \
      "$suite" \
      --gtest_filter=-*RandomTexts*) >"$work/suite.log" 2>&1 ||
    fail "the GUI behaviour suite failed on the wayland platform:
$(cat "$work/suite.log")"
  [[ -z $(find "$work/suite-home" -mindepth 1) ]] ||
    fail "the suite's program wrote into its home: $(find "$work/suite-home" -mindepth 1 |
      tr '\n' ' ')"
  # What passed, and each skip with its reason.
  grep -E '^\[  (PASSED|SKIPPED) ' "$work/suite.log" || true
  grep -A1 ': Skipped$' "$work/suite.log" | grep -v -e ': Skipped$' -e '^--$' || true
fi
echo "wayland session at output scale $scale, $lang: passed"
