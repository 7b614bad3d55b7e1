#!/usr/bin/env bash
# Runs the Linux exporter and another build's over a grid of windows and depths and checks
# that both write the same bytes: the Windows build's (an .exe, under Wine) or the web
# build's (a .js, under node). Each exporter runs once per processor, with its share of the
# windows as a batch (--batch): one process does many windows.
#
# Usage: compare_builds.sh LINUX_EXPORTER OTHER_EXPORTER [LINUX_FILES]
#
# LINUX_FILES: a folder that keeps the Linux exporter's files for the next comparison
# (the Windows and the web build's, at once or one after the other): the first that comes
# writes them, under a lock, and the others read them while the exporter and the windows
# are the same.
#
# The bytes of a PNG file are those of the libpng and zlib releases that compressed it.
# Each build notes its releases (png_releases.txt in its build folder); where the two
# differ (a Linux whose releases are not the pinned ones, such as Debian 13's), the PNG
# files are compared by their pixels, decoded, and the SVG files still by their bytes.
set -euo pipefail
linux=$1
other=$2
releases() {
  local file
  file=$(cd "$(dirname "$1")/.." && pwd)/png_releases.txt
  [[ -f $file ]] && cat "$file" || echo "releases unknown"
}
linux_releases=$(releases "$linux")
other_releases=$(releases "$other")
png_by=bytes
if [[ $linux_releases != "$other_releases" || $linux_releases == "releases unknown" ]]; then
  png_by=pixels
  command -v compare >/dev/null || { echo "compare (ImageMagick) is missing" >&2; exit 1; }
fi
echo "compare: Linux writes PNG with $linux_releases, the other build with $other_releases:" \
  "SVG files compared by bytes, PNG files by $png_by"
work=$(mktemp -d)
mkdir -p "$work/other"

# run_other BATCH: the other exporter on the windows that BATCH lists.
if [[ $other == *.js ]]; then
  # emscripten's loader fetches the .wasm by fetch, which node refuses for a file path
  # unless node's own fetch is off.
  run_other() {
    node --no-experimental-fetch "$other" --batch <"$1"
  }
  other_folder() { echo "$1"; }
  trap 'rm -rf "$work"' EXIT
else
  # A Wine prefix of the Windows build's for this comparison alone (the build's tests may
  # run meanwhile, in a prefix whose server they end).
  wine_run=$(cd "$(dirname "$0")/.." && pwd)/scripts/lib/wine-run
  prefix=$(cd "$(dirname "$other")/.." && pwd)/wine-prefix-compare
  "$wine_run" --prefix "$prefix" --prepare
  trap 'rm -rf "$work"; "$wine_run" --prefix "$prefix" --stop' EXIT
  run_other() {
    "$wine_run" --prefix "$prefix" "$other" --batch <"$1"
  }
  other_folder() { local path="Z:$1"; echo "${path//\//\\}"; }
fi

# Each window gets a folder of its own: two windows can share a file name.
add_case() { echo "$*" >>"$work/cases"; }

# dpi, smallest client, default client, then three more; the image side of the last
# is close to 4000 pixels.
windows_at=(
  "96 300x180 300x380 641x517 1920x1017 4000x4080"
  "120 375x225 375x475 800x601 1337x1500 4000x4150"
  "144 450x270 450x570 999x777 2560x1377 4020x4200"
  "110 344x206 344x435 555x999 1600x1234 4000x4100"
)
for row in "${windows_at[@]}"; do
  read -r dpi clients <<<"$row"
  for client in $clients; do
    for depth in -5 -4 -3 -2 -1 0 1 2 3 4 5; do
      add_case "$dpi-$client-$depth" --depth "$depth" --client "$client" --dpi "$dpi"
    done
  done
done
# Unequal resolutions along x and y.
for depth in -5 0 5; do
  add_case "110x144-700x500-$depth" --depth "$depth" --client 700x500 --dpi-x 110 --dpi-y 144
done
cases=$(wc -l <"$work/cases")

# batches FOLDER WHO: every processor's batch, $work/WHO-K, takes every n-th window, so that
# the processors share the work evenly; each window's files go into a folder of its own
# under FOLDER (as the other exporter names it, for WHO "other").
lanes=$(nproc)
batches() {
  local folder=$1 who=$2 k=0 name args out
  while read -r name args; do
    mkdir -p "$folder/$name"
    out=$folder/$name
    [[ $who == other ]] && out=$(other_folder "$out")
    echo "$args --out \"$out\"" >>"$work/$who-$((k % lanes))"
    k=$((k + 1))
  done <"$work/cases"
}
# export_all FOLDER WHO RUN: the windows' files into FOLDER, RUN on each batch at once.
export_all() {
  local folder=$1 who=$2 run=$3 pids=() pid
  batches "$folder" "$who"
  for ((lane = 0; lane < lanes && lane < cases; lane++)); do
    "$run" "$work/$who-$lane" >/dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || { echo "compare: the $who exporter failed ($?)" >&2; return 1; }
  done
}
run_linux() { "$linux" --batch <"$1"; }

# The Linux exporter's files, with what made them: kept for the next comparison where
# LINUX_FILES names a folder, made anew where it does not or where they were made by
# another exporter or for other windows.
linux_files=${3:-$work/linux}
mkdir -p "$(dirname "$linux_files")"
exec {lock}>"$linux_files.lock"
flock "$lock"
made_by=$( (sha256sum <"$linux"; cat "$work/cases") | sha256sum)
if [[ -f $linux_files/made-by && $(cat "$linux_files/made-by") == "$made_by" ]]; then
  echo "compare: the Linux exporter's files of $linux_files, made for these windows by this exporter"
else
  rm -rf "$linux_files"
  export_all "$linux_files/files" Linux run_linux
  echo "$made_by" >"$linux_files/made-by"
fi
flock -u "$lock"
linux_dir=$linux_files/files
export_all "$work/other" other run_other

status=0
files=0
while IFS= read -r -d '' file; do
  name=${file#"$linux_dir/"}
  files=$((files + 1))
  if [[ $png_by == pixels && $name == *.png && -f $work/other/$name ]]; then
    # Both decoded; "0" differing pixels, and an error where the sizes differ.
    differing=$(compare -metric AE "$file" "$work/other/$name" null: 2>&1 || true)
    if [[ $differing != 0 ]]; then
      echo "differs in its pixels ($differing): $name"
      status=1
    fi
  elif ! cmp -s "$file" "$work/other/$name"; then
    echo "differs: $name"
    status=1
  fi
done < <(find "$linux_dir" -type f -print0)
other_files=$(find "$work/other" -type f | wc -l)
if ((other_files != files)); then
  echo "the builds wrote $files and $other_files files"
  status=1
fi
echo "compared $files files of $cases windows (PNG by $png_by):" \
  "$([[ $status == 0 ]] && echo identical || echo DIFFERENT)"
exit $status
