#!/usr/bin/env bash
# Sourced by the scripts that need an X server of their own (Wine's GUI tests, the Linux
# program's X11 sessions). start_xvfb WxH LOG [Xvfb options...] starts Xvfb on a screen of
# WxH pixels, 24 bits deep, and lets it pick a free display number itself (-displayfd), so
# servers started at the same moment never race for one. On success DISPLAY names it and
# `xvfb` holds its process; on failure it answers 1 with Xvfb's own words in LOG.
start_xvfb() {
  local screen=$1 log=$2 number_file number
  shift 2
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "$@" 3>"$number_file" 2>"$log" &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s $number_file ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  number=$(tr -dc 0-9 <"$number_file")
  rm -f "$number_file"
  if [[ -z $number ]]; then
    kill "$xvfb" 2>/dev/null || true
    return 1
  fi
  export DISPLAY=:$number
}
