#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix, twice:
# - in English, silently (/S): the files, the Start-menu shortcut and the entry in the
#   list of installed programs with all its values; the program starts from the shortcut
#   and shows its window; the uninstaller from the entry, silently, takes all of it away
#   and leaves drive C: as it found it;
# - for a German user, through its pages by the keyboard: the installer's window has its
#   German title, the entry records the German language and the shortcut's tooltip is
#   German; the uninstaller takes it all away again.
#
# Usage: windows_installer_test.sh SETUP_EXE
#   SETUP_EXE  Quillane-VERSION-setup.exe (the version is taken from its name)
# Runs in a Wine prefix and an X server (Xvfb) of its own, both gone when it ends. Needs the
# de_DE.UTF-8 locale (scripts/setup generates it). Every failure says why on stderr; exit
# status 0 when everything held.
set -euo pipefail
# Whatever stops this script unforeseen, in a function too, says where.
set -o errtrace
trap 'echo "windows installer: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
runners=$(cd "$here/../../scripts/lib" && pwd)

if (($# != 1)); then
  echo "usage: $0 SETUP_EXE" >&2
  exit 2
fi
fail() {
  echo "windows installer: FAILED: $*" >&2
  exit 1
}
[[ -f $1 ]] || fail "no installer at $1"
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[[ $(basename "$setup") =~ ^Quillane-([0-9.]+)-setup\.exe$ ]] ||
  fail "$(basename "$setup") is not named Quillane-VERSION-setup.exe"
version=${BASH_REMATCH[1]}
for tool in Xvfb xdotool import strings; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs xvfb, xdotool, imagemagick)"
done
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' ||
  fail "the de_DE.UTF-8 locale is not generated (scripts/setup generates it)"

work=$(mktemp -d)
prefix=$work/prefix
xvfb='' setup_pid='' keep=''
run=("$runners/wine-run" --prefix "$prefix")
cleanup() {
  local status=$?
  [[ -n $setup_pid ]] && kill "$setup_pid" 2>/dev/null
  # The prefix's Wine server must not outlive the display it is bound to.
  [[ -f $prefix/.prefix-ready ]] && "${run[@]}" --stop
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; fi
  if ((status != 0)) && [[ -n $keep && -f $keep ]]; then
    kept=$(mktemp "${TMPDIR:-/tmp}/windows-installer-test.XXXXXX.png")
    cp "$keep" "$kept" && echo "windows installer: the last screenshot is kept as $kept" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# Nothing of this test reaches the user's home or the desktop's menus.
export HOME=$work/home WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir "$HOME"
export LC_ALL='' LANG=C.UTF-8

# A display and a Wine prefix of its own: Wine draws the frames, 96 dpi.
# shellcheck source=../../scripts/lib/start-xvfb.sh
source "$runners/start-xvfb.sh"
start_xvfb 1280x1024 "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
"$runners/wine-gui-run" --prefix "$prefix" --dpi 96 --setup-only >"$work/setup.log" 2>&1 ||
  fail "the Wine prefix could not be made: $(cat "$work/setup.log")"
"${run[@]}" --prepare
server=
for candidate in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver "$(command -v wineserver || true)"; do
  if [[ -n $candidate && -x $candidate ]]; then server=$candidate && break; fi
done
[[ -n $server ]] || fail "no wineserver found (install wine64)"

windows_dir='C:\Program Files\Quillane'
install_dir=$prefix/drive_c/Program\ Files/Quillane
shortcut_windows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quillane.lnk'
shortcut=$prefix/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quillane.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillane'
installed_files="LICENSE Quillane.exe README.txt Uninstall.exe quillane-export.exe"

# What drive C: holds, but for the temporary folders and Wine's own logs of what ran.
drive_c_files() {
  (cd "$prefix/drive_c" && find . -ipath "*/temp" -prune -o -print | LC_ALL=C sort)
}

# The first window whose title matches the pattern (an extended regular expression), within
# the given seconds, into `window`; false if none opened.
wait_for_window() {
  local pattern=$1 seconds=$2
  window=
  for _ in $(seq $((seconds * 5))); do
    window=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1) && [[ -n $window ]] && return 0
    sleep 0.2
  done
  return 1
}

# Every value of the uninstall entry, as "NAME TYPE DATA" lines in their order.
entry_values() {
  { "${run[@]}" reg query "$key" /reg:64 </dev/null 2>/dev/null || true; } | tr -d '\r' |
    awk -F'    ' 'NF >= 4 { data = $4; for (i = 5; i <= NF; i++) data = data "    " $i
      print $2 " " $3 " " data }'
}

# Checks what an installation in the given language (1033 English, 1031 German) left.
check_installed() {
  local language=$1 description=$2 files size=0 file kib expected actual
  files=$(cd "$install_dir" 2>/dev/null && LC_ALL=C ls | tr '\n' ' ') ||
    fail "the installer made no folder $windows_dir"
  [[ $files == "$installed_files " ]] ||
    fail "$windows_dir holds '$files', not $installed_files"
  for file in Quillane.exe quillane-export.exe Uninstall.exe; do
    [[ $(head -c 2 "$install_dir/$file") == MZ ]] || fail "$windows_dir\\$file is not a program"
  done
  grep -q "Quillane $version " "$install_dir/README.txt" || fail "the installed README.txt is not of $version"
  for file in $installed_files; do size=$((size + $(stat -c %s "$install_dir/$file"))); done
  kib=$(((size + 1023) / 1024))

  [[ -f $shortcut ]] || fail "no Start-menu shortcut $shortcut_windows for all users"
  strings -a "$shortcut" | grep -qxF "$windows_dir\\Quillane.exe" ||
    fail "the shortcut does not point at $windows_dir\\Quillane.exe: $(strings -a "$shortcut" | tr '\n' ' ')"
  strings -a -e l "$shortcut" | grep -qF "$description" ||
    fail "the shortcut's tooltip is not '$description': $(strings -a -e l "$shortcut" | tr '\n' ' ')"

  if ! "${run[@]}" reg query "$key" /reg:64 </dev/null >/dev/null 2>&1; then
    if "${run[@]}" reg query "$key" /reg:32 </dev/null >/dev/null 2>&1; then
      fail "the uninstall entry $key is in the 32-bit view of the registry, not the 64-bit one"
    fi
    fail "the installer wrote no uninstall entry $key"
  fi
  expected=$(printf '%s\n' \
    "DisplayIcon REG_SZ $windows_dir\\Quillane.exe,0" \
    "DisplayName REG_SZ Quillane" \
    "DisplayVersion REG_SZ $version" \
    "EstimatedSize REG_DWORD $(printf 0x%x "$kib")" \
    "InstallLocation REG_SZ $windows_dir" \
    "Language REG_DWORD $(printf 0x%x "$language")" \
    "NoModify REG_DWORD 0x1" \
    "NoRepair REG_DWORD 0x1" \
    "Publisher REG_SZ the Quillane authors" \
    "QuietUninstallString REG_SZ \"$windows_dir\\Uninstall.exe\" /S" \
    "UninstallString REG_SZ \"$windows_dir\\Uninstall.exe\"")
  actual=$(entry_values | LC_ALL=C sort)
  [[ $actual == "$expected" ]] ||
    fail "the uninstall entry $key is not as it should be:" \
      "$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | sed 's/^</ wanted:/; s/^>/ found:/')"
  if "${run[@]}" reg query "$key" /reg:32 </dev/null >/dev/null 2>&1; then
    fail "the uninstall entry is in the 32-bit view of the registry too"
  fi
}

# Runs the uninstaller that the entry names, silently. It copies itself to a temporary
# folder, starts the copy and ends: only the end of every Wine process says it is done,
# so the prefix gets a server that ends with its last process.
uninstall() {
  local command status=0
  command=$(entry_values | awk '$1 == "UninstallString" { print substr($0, length($1 $2) + 3) }')
  [[ $command == \"*\" ]] || fail "the uninstall entry names no quoted uninstaller: '$command'"
  command=${command#\"} && command=${command%\"}
  "${run[@]}" --stop
  WINE_RUN_SERVER_SECONDS=0 timeout 120 "${run[@]}" "$command" /S </dev/null >"$work/uninstall.log" 2>&1 ||
    status=$?
  ((status == 0)) || fail "$command /S ended with status $status: $(cat "$work/uninstall.log")"
  WINEPREFIX=$prefix timeout 120 "$server" -w || fail "the uninstaller did not end within two minutes"
}

check_removed() {
  [[ ! -e $install_dir ]] || fail "the uninstaller left $windows_dir: $(cd "$install_dir" && ls)"
  [[ ! -e $shortcut ]] || fail "the uninstaller left the shortcut $shortcut_windows"
  if "${run[@]}" reg query "$key" /reg:64 </dev/null >/dev/null 2>&1; then
    fail "the uninstaller left the registry key $key: $(entry_values | tr '\n' ';')"
  fi
  drive_c_files >"$work/after"
  diff "$work/before" "$work/after" >"$work/drive_c.diff" ||
    fail "drive C: is not as before the installation:" "$(cat "$work/drive_c.diff")"
}

drive_c_files >"$work/before"

# In English, silently.
status=0
timeout 120 "${run[@]}" "$setup" /S </dev/null >"$work/install.log" 2>&1 || status=$?
((status == 0)) || fail "$(basename "$setup") /S ended with status $status: $(cat "$work/install.log")"
check_installed 1033 "Draws a Koch snowflake and saves it as SVG and PNG"
echo "windows installer: /S installed the files, the shortcut and the uninstall entry"

# The program, started by its shortcut, as the Start menu starts it.
"${run[@]}" start "$shortcut_windows" </dev/null >"$work/start.log" 2>&1 ||
  fail "the shortcut could not be started: $(cat "$work/start.log")"
title="Quillane $version"
wait_for_window "^${title//./\\.}\$" 30 || fail "the shortcut opened no window titled '$title' within 30 seconds"
pid=$(xdotool getwindowpid "$window") || fail "the window '$title' names no process"
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF "$windows_dir\\Quillane.exe" ||
  fail "the window '$title' is not the installed program's: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
xdotool windowfocus "$window"
sleep 0.3
xdotool key alt+F4
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then fail "the installed program did not end within 10 seconds of Alt+F4"; fi
echo "windows installer: the shortcut started $windows_dir\\Quillane.exe, whose window is '$title'"

uninstall
check_removed
echo "windows installer: the uninstaller removed the files, the folder, the shortcut and the entry"

# For a German user, through its pages: accept the licence, install into the folder it
# offers, finish. Return presses each page's default button; it is pressed until the
# installer ends, as a page may take a moment to come.
unset LC_ALL
LANG=de_DE.UTF-8 "${run[@]}" "$setup" </dev/null >"$work/install.log" 2>&1 &
setup_pid=$!
if ! wait_for_window '^(Installation von Quillane|Quillane Setup) *$' 30; then
  fail "the installer opened no window within 30 seconds: $(cat "$work/install.log")"
fi
import -window root "$work/german.png"
keep=$work/german.png
caption=$(xdotool getwindowname "$window" | sed 's/ *$//')
[[ $caption == "Installation von Quillane"* ]] ||
  fail "for a German user the installer's window is titled '$caption', not 'Installation von Quillane'"
for _ in $(seq 40); do
  kill -0 "$setup_pid" 2>/dev/null || break
  xdotool key --window "$window" Return 2>/dev/null || true
  sleep 1
done
if kill -0 "$setup_pid" 2>/dev/null; then
  import -window root "$work/german.png"
  fail "the installer did not end after its pages were passed by Return for 40 seconds"
fi
status=0
wait "$setup_pid" || status=$?
setup_pid=
((status == 0)) || fail "the installer ended with status $status: $(cat "$work/install.log")"
keep=
export LANG=de_DE.UTF-8
check_installed 1031 "Zeichnet eine Koch-Schneeflocke und speichert sie als SVG und PNG"
echo "windows installer: for a German user the installer spoke German ('$caption') and left" \
  "the German shortcut and language in its entry"
uninstall
check_removed
echo "windows installer: the German installation was removed too"
echo "windows installer: passed"
