#!/usr/bin/env bash
# Checks which folder may include which: the portable rooms point one way (app → export →
# geometry → text), export/ stays free of the window toolkit, and only the back ends name
# their own headers. Prints every include that breaks a rule and fails if there is one.
# Usage: check_includes.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0

# forbid FOLDER PATH_PATTERN RULE: no source file under FOLDER includes a path that
# matches PATH_PATTERN (an extended regular expression), written from the root or with
# a relative prefix ("../").
forbid() {
  local folder=$1 pattern=$2 rule=$3 hits
  if [[ ! -d $folder ]]; then
    echo "check_includes: no folder $PWD/$folder" >&2
    status=1
    return
  fi
  hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([^\">]*/)?$pattern" "$folder" || true)
  if [[ -n $hits ]]; then
    while IFS= read -r hit; do echo "$hit"$'\n'"  breaks: $rule"; done <<<"$hits"
    status=1
  fi
}

forbid geometry 'platform/' "geometry/ includes nothing from platform/"
forbid text 'platform/' "text/ includes nothing from platform/"
forbid export 'platform/window\.h' "export/ does not include the window toolkit"
forbid export 'app/' "export/ includes nothing from app/"
forbid app 'platform/(win32|qt|headless|posix|web)/' "app/ includes no back end's own header"

exit $status
