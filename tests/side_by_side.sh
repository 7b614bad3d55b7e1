#!/usr/bin/env bash
# Runs the three suites at once, as three jobs on one machine: the native tests
# (build/release), the web page's tests and its GUI suite (build/web, build/web-build),
# and the Windows build's tests under Wine (build/windows). Each suite keeps to its own
# files, displays and ports, so none should notice the others; this shows whether they do.
#
# Usage: tests/side_by_side.sh [RUNS]   (after the three builds: see docs/development.md)
# Each run's logs go to build/side-by-side/RUN/{native,web,windows}.log; each suite's
# result and time is printed as it ends. The exit status is 0 when every suite of every
# run passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-1}

for needed in build/release/tools/quillane-export build/web/index.html \
  build/windows/tools/quillane-export.exe; do
  [[ -e $needed ]] || { echo "side by side: $needed is missing: build it first" >&2; exit 2; }
done

native() {
  ctest --test-dir build/release --output-on-failure -j 2
}
web() {
  local status=0
  bash tests/web/run.sh build/web build/release/tools/quillane-export || status=1
  bash tests/gui/web/run.sh || status=1
  return "$status"
}
windows() {
  bash scripts/test-windows
}

failed=0
for ((run = 1; run <= runs; ++run)); do
  logs=$root/build/side-by-side/$run
  rm -rf "$logs"
  mkdir -p "$logs"
  echo "== run $run of $runs (logs in $logs)"
  start=$SECONDS
  pids=()
  for suite in native web windows; do
    # Each suite notes its own status and time when it ends.
    (
      began=$SECONDS
      status=0
      "$suite" >"$logs/$suite.log" 2>&1 || status=$?
      echo "$status $((SECONDS - began))" >"$logs/$suite.result"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  for suite in native web windows; do
    read -r status seconds <"$logs/$suite.result"
    if ((status == 0)); then
      printf '   %-8s passed           %4d s\n' "$suite" "$seconds"
    else
      failed=1
      printf '   %-8s FAILED (status %d) %4d s\n' "$suite" "$status" "$seconds"
      grep -E 'Failed|FAILED|Failure|failed|not ok|Error' "$logs/$suite.log" | head -n 30 |
        sed 's/^/      /' || true
    fi
  done
  printf '   all three      %4d s\n' "$((SECONDS - start))"
done
exit "$failed"
