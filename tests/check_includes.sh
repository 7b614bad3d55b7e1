#!/usr/bin/env bash
# Holds every folder of the program to its row of the layout table in docs/development.md:
# what each may include. Every file under a folder is read, its subfolders' too and
# whatever its name ends in (.cpp, .h, .c, .mm, .rc ...), and each back end is held to a
# row of its own. A folder of code with no row fails, and so does a quoted include of a
# folder of the tree that names no file in it. Prints every include that breaks a rule and
# fails if there is one.
# Usage: check_includes.sh [SOURCE_ROOT]
#        check_includes.sh --self-test [SOURCE_ROOT]   plants one bad include per rule in
#                                                      a copy and expects each to fail
set -euo pipefail

self_test=false
if [[ ${1:-} == --self-test ]]; then
  self_test=true
  shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# The folders that hold no code of the program's, or code held to no rule (the tests may
# include anything).
not_code='tests|cmake|scripts|docs|debian|build|\..*'
# The folders of the tree an include may name.
tree_folders='text|facts|geometry|export|app|platform|backends|tools|bench'
# Headers the build writes, which exist in no source folder.
generated='app/version\.h'

# Each folder's row: the quoted includes it may name and the headers in angle brackets
# beyond the standard library's (extended regular expressions over the whole path), and the
# rule in words. A standard header is a name with no dot and no folder (<string>).
contracts='platform/(window|files|language|console)\.h'
# What a window back end takes of the program: the raster image it shows, the caption rule,
# the event queue it feeds and the entry point it calls.
of_program='geometry/(raster_image|caption_fit)\.h|app/(event_queue|quillane_main)\.h'
declare -A quoted=(
  [text]='text/.*'
  [facts]='(facts|text)/.*'
  [geometry]='(geometry|facts|text)/.*'
  [export]='(export|geometry|facts|text)/.*|platform/files\.h'
  [app]="(app|export|geometry|facts|text)/.*|$contracts|$generated"
  [platform]="$contracts|geometry/raster_image\.h"
  [backends/posix]='backends/posix/.*|platform/(files|language|console)\.h|text/.*'
  [backends/win32]="backends/win32/.*|$contracts|text/.*|$of_program"
  [backends/qt]="backends/qt/.*|platform/(window|language)\.h|text/.*|$of_program"
  [backends/web]="backends/web/.*|platform/(window|language)\.h|text/.*|$of_program"
  [backends/headless]='backends/headless/.*|platform/(window|files)\.h|text/.*|geometry/raster_image\.h|app/event_queue\.h'
  [tools]="(tools|export|geometry|facts|text)/.*|platform/(files|console|language)\.h"
  [bench]='(export|geometry|facts)/.*'
)
declare -A angled=(
  [export]='png\.h'
  [backends/posix]='fcntl\.h|sys/stat\.h|time\.h|unistd\.h'
  [backends/win32]='windows\.h|winres\.h|commctrl\.h|objbase\.h|shellapi\.h|shlobj\.h|unknwn\.h|io\.h|fcntl\.h'
  [backends/qt]='Q[A-Za-z]+|Qt[A-Za-z]+'
  [backends/web]='emscripten/[a-z_]+\.h|dirent\.h|sys/stat\.h|unistd\.h'
  [tools]='png\.h'
  [bench]='png\.h|malloc\.h|benchmark/benchmark\.h'
)
declare -A why=(
  [text]="text/ includes only itself and the standard library"
  [facts]="facts/ includes only itself, text/ and the standard library"
  [geometry]="geometry/ includes only itself, facts/, text/ and the standard library"
  [export]="export/ includes geometry/, facts/, text/, the file contract and libpng; never the window toolkit, app/ or a back end"
  [app]="app/ includes export/, geometry/, facts/, text/ and the contracts in platform/; no back end"
  [platform]="the contracts in platform/ include one another and of geometry/ only the raster image they show"
  [backends/posix]="backends/posix/ includes its own files, the file, language and console contracts, text/ and POSIX's headers"
  [backends/win32]="backends/win32/ includes its own files, the contracts, text/, the raster image, the caption rule, of app/ the event queue and the entry point, and the Windows API's headers"
  [backends/qt]="backends/qt/ includes its own files, the window and language contracts, text/, the raster image, the caption rule, of app/ the event queue and the entry point, and Qt"
  [backends/web]="backends/web/ includes its own files, the window and language contracts, text/, the raster image, the caption rule, of app/ the event queue and the entry point, and emscripten's and POSIX's headers"
  [backends/headless]="backends/headless/ includes its own files, the window and file contracts, text/, the raster image, of app/ the event queue, and the standard library"
  [tools]="tools/ includes export/, geometry/, facts/, text/, the file, console and language contracts, and libpng"
  [bench]="bench/ includes export/, geometry/, facts/, libpng and Google Benchmark"
)

# The folders under TOP that hold code: the top ones but those of no code, and each one
# under backends/ on its own.
code_folders() {
  local top=$1 folder
  (cd "$top" && find . -mindepth 1 -maxdepth 1 -type d -printf '%P\n') | while IFS= read -r folder; do
    [[ $folder =~ ^($not_code)$ ]] && continue
    if [[ $folder == backends ]]; then
      (cd "$top" && find backends -mindepth 1 -maxdepth 1 -type d)
    else
      echo "$folder"
    fi
  done | sort
}

# check TOP [FOLDER]: every include of every file under each folder of code (or FOLDER).
check() {
  local top=$1 only=${2:-} status=0 folder file line path hit rule_quoted rule_angled rule
  local -a folders
  if [[ -n $only ]]; then
    folders=("$only")
  else
    mapfile -t folders < <(code_folders "$top")
  fi
  for folder in "${folders[@]}"; do
    if [[ -z ${why[$folder]:-} ]]; then
      echo "$folder/: a folder of code with no row in the layout table"
      status=1
      continue
    fi
    rule_quoted=${quoted[$folder]}
    rule_angled=${angled[$folder]:-}
    rule=${why[$folder]}
    while IFS= read -r hit; do
      [[ -n $hit ]] || continue
      file=${hit%%:*}
      line=${hit#*:}
      if [[ $line =~ \"([^\"]*)\" ]]; then
        path=${BASH_REMATCH[1]}
        # A name without a folder is the including file's neighbour.
        [[ $path == */* ]] || continue
        if [[ $path =~ ^($tree_folders)/ && ! -f $top/$path && ! $path =~ ^($generated)$ ]]; then
          echo "$file: $line"$'\n'"  names no file of the tree"
          status=1
          continue
        fi
        [[ $path =~ ^($rule_quoted)$ ]] && continue
      elif [[ $line =~ \<([^\>]*)\> ]]; then
        path=${BASH_REMATCH[1]}
        [[ $path =~ ^[a-z_0-9]+$ ]] && continue
        [[ -n $rule_angled && $path =~ ^($rule_angled)$ ]] && continue
      else
        continue
      fi
      echo "$file: $line"$'\n'"  breaks: $rule"
      status=1
    done < <(cd "$top" && grep -rIHE '^[[:space:]]*#[[:space:]]*(include|import)' -- "$folder" || true)
  done
  return $status
}

if ! $self_test; then
  check "$root"
  exit
fi

# The self-test: the tree passes; in a copy, each bad include below, planted alone, fails
# the check, and a standard header in the same place passes.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check "$root" >/dev/null || { echo "self-test: the tree itself breaks a rule" >&2; exit 1; }
mkdir -p "$work/tree"
(cd "$root" && cp -r --parents text facts geometry export app platform backends tools bench "$work/tree")

# file|include: one bad include for every row, and the ways around a rule seen before.
plants=(
  'text/planted.cpp|#include "facts/depth.h"'
  'facts/planted.cpp|#include "geometry/raster_image.h"'
  'geometry/planted.cpp|#include "export/save_files.h"'
  'export/planted.cpp|#include "platform/window.h"'
  'export/planted.cpp|#include "app/save_command.h"'
  'app/planted.cpp|#include "backends/qt/toolkit.h"'
  'platform/planted.h|#include "app/main_window.h"'
  'backends/posix/planted.cpp|#include "app/event_queue.h"'
  'backends/win32/planted.cpp|#include "facts/ui_texts.h"'
  'backends/qt/planted.cpp|#include "platform/files.h"'
  'backends/web/planted.cpp|#include "app/main_window.h"'
  'backends/headless/planted.cpp|#include <png.h>'
  'tools/planted.cpp|#include "app/save_command.h"'
  'bench/planted.cpp|#include "platform/window.h"'
  # another back end's header in a back end
  'backends/qt/planted.cpp|#include "backends/win32/toolkit.h"'
  # the program and the window layout in a subfolder of a back end
  'backends/qt/resources/planted.cpp|#include "app/main_window.h"'
  'backends/win32/package/planted.cpp|#include "geometry/window_layout.h"'
  # a back end's header in a subfolder of app/
  'app/parts/planted.cpp|#include "backends/qt/toolkit.h"'
  # the program's facts in a back end, in their home and where they once were
  'backends/web/planted.cpp|#include "facts/depth.h"'
  'backends/headless/planted.cpp|#include "facts/file_formats.h"'
  'backends/qt/planted.cpp|#include "text/depth.h"'
  'backends/web/planted.cpp|#include "text/file_formats.h"'
  # files that are not .cpp or .h
  'backends/qt/planted.mm|#import "app/main_window.h"'
  'backends/posix/planted.c|#include "platform/window.h"'
  # a back end with no row of its own, and a new folder of code beside the others
  'backends/cocoa/window.mm|#include "platform/window.h"'
  'ui/window.cpp|#include <string>'
)
failed=0
for plant in "${plants[@]}"; do
  file=${plant%%|*}
  line=${plant#*|}
  # The folder whose row holds the file; the whole tree where the folder has none.
  folder=${file%%/*}
  [[ $folder == backends ]] && folder=backends/$(cut -d/ -f2 <<<"$file")
  [[ -n ${why[$folder]:-} ]] || folder=
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$work/tree/$file"
  if check "$work/tree" "$folder" >/dev/null; then
    echo "self-test: $line in $file passed the check" >&2
    failed=1
  fi
  # The same place with a standard header passes, unless the folder itself has no row.
  printf '#include <string>\n' >"$work/tree/$file"
  if [[ -n $folder ]] && ! check "$work/tree" "$folder" >/dev/null; then
    echo "self-test: <string> in $file failed the check" >&2
    failed=1
  fi
  rm "$work/tree/$file"
  rmdir -p --ignore-fail-on-non-empty "$work/tree/$(dirname "$file")" 2>/dev/null || true
done
exit $failed
