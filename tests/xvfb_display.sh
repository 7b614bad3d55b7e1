# Sourced by the tests that need an X display of their own. start_xvfb WORK SIZE [ARG...]
# starts Xvfb with a screen of SIZE (WIDTHxHEIGHT) and the further arguments, sets `xvfb`
# to its process for the caller's clean-up and exports DISPLAY. Xvfb picks a free display
# number itself (-displayfd), so that tests started together never race for one. On
# failure it calls the caller's `fail` with Xvfb's own words.
start_xvfb() {
  local work=$1 size=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  local number
  number=$(tr -dc 0-9 <"$work/display")
  [[ -n $number ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
}
