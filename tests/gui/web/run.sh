#!/usr/bin/env bash
# Builds the GUI suite's test page in the web build folder (build/web-build, which
# scripts/web configures with the tests) and runs it in headless Chromium, through CTest:
# gui_web (96 dpi, 10,000 random texts), gui_web_120dpi and gui_web_german. The runner's
# puppeteer-core comes from npm at the version tests/web/package-lock.json pins, installed
# into build/web-test, never with a browser of its own: the system's /usr/bin/chromium.
#
# Usage: tests/gui/web/run.sh   (after scripts/web, or on its own)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$root/build/web-build
modules=$root/build/web-test
jobs=$(nproc)
jobs=$((jobs > 2 ? 2 : jobs))

fail() { echo "web GUI suite: $*" >&2; exit 1; }
command -v node >/dev/null || fail "node is missing"
command -v emcmake >/dev/null || fail "emscripten is missing (scripts/setup installs it)"
[[ -x /usr/bin/chromium ]] || fail "chromium is missing (scripts/setup installs it)"

mkdir -p "$modules"
# npm keeps its cache in the build folder too.
export npm_config_cache=$modules/npm-cache
if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json" ||
  [[ ! -d $modules/node_modules/puppeteer-core ]]; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
    fail "npm could not install puppeteer-core"
fi

# emscripten's tools look for their JavaScript modules where Debian puts them.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUILLANE_TESTS=ON -DQUILLANE_BENCH=OFF \
  -DQUILLANE_WEB_TEST_MODULES="$modules/node_modules" >/dev/null
cmake --build "$build" --target gui_web_page -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -R '^gui_web'
