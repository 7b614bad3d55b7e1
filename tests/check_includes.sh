#!/usr/bin/env bash
# Checks which folder may include which, as the table in docs/development.md has it: the
# portable rooms point one way (app → export → geometry → text) and take nothing but the
# standard library from outside, export/ stays free of the window toolkit, and each back
# end under backends/ (every folder there, a new one included) reaches the program only
# through the contracts, the event queue and the entry point. Prints every include that
# breaks a rule and fails if there is one.
# Usage: check_includes.sh [SOURCE_ROOT]
#        check_includes.sh --self-test [SOURCE_ROOT]   plants a bad include in each folder
#                                                      of a copy and expects each to fail
set -euo pipefail

self_test=false
if [[ ${1:-} == --self-test ]]; then
  self_test=true
  shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# The includes each folder may name, as extended regular expressions over the path inside
# the quotes; an include in angle brackets must be of the standard library (a name with no
# dot and no folder) unless the folder's own pattern for them allows it.
contracts='platform/[a-z_]+\.h'
declare -A quoted=(
  [text]='text/.*'
  [geometry]='(geometry|text)/.*'
  [export]='(export|geometry|text)/.*|platform/files\.h'
  [app]="(app|export|geometry|text)/.*|$contracts"
  [platform]="$contracts|geometry/raster_image\.h"
  [tools]="(tools|export|geometry|text)/.*|platform/(files|console|language)\.h"
  [bench]='(export|geometry)/.*'
)
declare -A angled=(
  [export]='png\.h'
  [tools]='png\.h'
  [bench]='png\.h|malloc\.h|benchmark/benchmark\.h'
)
declare -A why=(
  [text]="text/ includes only itself and the standard library"
  [geometry]="geometry/ includes only itself, text/ and the standard library"
  [export]="export/ includes geometry/, text/, the file contract and libpng; never the window toolkit or app/"
  [app]="app/ includes export/, geometry/, text/ and the contracts in platform/; no back end's own header"
  [platform]="the contracts in platform/ include of geometry/ only the raster image they show"
  [tools]="tools/ includes export/, geometry/, text/, the file, console and language contracts, and libpng"
  [bench]="bench/ includes export/, geometry/, libpng and Google Benchmark"
)

# rule_of FOLDER: its patterns and its rule's words, from the tables or the back ends' rule.
rule_of() {
  local folder=$1
  case $folder in
    backends/*)
      local own=${folder#backends/}
      rule_quoted="backends/$own/.*|$contracts|text/.*|app/(event_queue|quillane_main)\.h|geometry/(raster_image|caption_fit)\.h"
      rule_angled='.*' # a back end takes its own system's headers
      rule="backends/$own/ includes its own files, the contracts, text/, the raster image and the caption rule, and of app/ only the event queue and the entry point"
      ;;
    *)
      rule_quoted=${quoted[$folder]}
      rule_angled=${angled[$folder]:-}
      rule=${why[$folder]}
      ;;
  esac
}

# check DIR [FOLDER]: every include of the folders under DIR (or of FOLDER alone).
check() {
  local top=$1 only=${2:-} status=0 folder file line path hit
  local -a folders
  if [[ -n $only ]]; then
    folders=("$only")
  else
    mapfile -t folders < <(cd "$top" && { printf '%s\n' "${!quoted[@]}"; find backends -mindepth 1 -maxdepth 1 -type d; } | sort)
  fi
  for folder in "${folders[@]}"; do
    rule_of "$folder"
    while IFS= read -r hit; do
      [[ -n $hit ]] || continue
      file=${hit%%:*}
      line=${hit#*:}
      if [[ $line =~ \"([^\"]*)\" ]]; then
        path=${BASH_REMATCH[1]}
        [[ $path =~ ^($rule_quoted)$ ]] && continue
      elif [[ $line =~ \<([^\>]*)\> ]]; then
        path=${BASH_REMATCH[1]}
        [[ $path =~ ^[a-z_0-9]+$ ]] && continue
        [[ -n $rule_angled && $path =~ ^($rule_angled)$ ]] && continue
      else
        continue
      fi
      echo "$folder/${file##*/}: $line"$'\n'"  breaks: $rule"
      status=1
    done < <(
      cd "$top/$folder" || exit
      grep -HE '^[[:space:]]*#[[:space:]]*include' -- *.h *.cpp *.inc 2>/dev/null || true
    )
  done
  return $status
}

if ! $self_test; then
  check "$root"
  exit
fi

# The self-test: the tree passes, and one include that breaks its folder's rule, planted
# in each folder of a copy in turn, fails the check.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check "$root" >/dev/null || { echo "self-test: the tree itself breaks a rule" >&2; exit 1; }
declare -A bad=(
  [text]='#include "geometry/raster_image.h"'
  [geometry]='#include "export/save_files.h"'
  [export]='#include "platform/window.h"'
  [app]='#include "backends/qt/toolkit.h"'
  [platform]='#include "app/main_window.h"'
  [tools]='#include "app/save_command.h"'
  [bench]='#include "platform/window.h"'
)
failed=0
mkdir -p "$work/tree"
(cd "$root" && cp -r --parents text geometry export app platform backends tools bench "$work/tree")
while IFS= read -r folder; do
  case $folder in
    backends/*) line='#include "app/main_window.h"' ;;
    *) line=${bad[$folder]} ;;
  esac
  printf '%s\n' "$line" >"$work/tree/$folder/planted.cpp"
  if check "$work/tree" "$folder" >/dev/null; then
    echo "self-test: $line in $folder/ passed the check" >&2
    failed=1
  fi
  # A standard header stays allowed everywhere.
  printf '#include <string>\n' >"$work/tree/$folder/planted.cpp"
  if ! check "$work/tree" "$folder" >/dev/null; then
    echo "self-test: <string> in $folder/ failed the check" >&2
    failed=1
  fi
  rm "$work/tree/$folder/planted.cpp"
done < <(printf '%s\n' "${!bad[@]}"; cd "$root" && find backends -mindepth 1 -maxdepth 1 -type d)
exit $failed
