#!/usr/bin/env bash
# Runs the web page's tests in headless Chromium, with puppeteer-core from npm (the
# version tests/web/package-lock.json pins) installed into build/web-test, never a
# browser of its own: the system's /usr/bin/chromium.
#
# Usage: tests/web/run.sh WEB_BUILD NATIVE_EXPORTER   (build/web, build/release/tools/quillane-export)
#        tests/web/run.sh --install-only            (puppeteer-core into build/web-test)
# QUILLANE_WEB_TESTS picks test files (random_test.mjs); every *_test.mjs when unset.
# The random-input test takes QUILLANE_RANDOM_ACTIONS and QUILLANE_RANDOM_SEED.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
install_only=false
if [[ ${1:-} == --install-only ]]; then
  install_only=true
else
  site=$(realpath "$1") exporter=$(realpath "$2")
fi
work=$root/build/web-test

# Every process on the machine writes into /tmp, /var/tmp and /dev/shm, other suites and
# other users' programs too. Where it may (as root), the run has a mount namespace of its
# own with empty ones, so that what it finds there afterwards is its own alone; not where
# the project, the page or the exporter lies in one of them (a clone in /tmp), which the
# empty ones would hide.
in_temporary=false
for path in "$(cd "$root" && pwd -P)" ${site:+"$site"} ${exporter:+"$exporter"}; do
  case $path/ in /tmp/* | /var/tmp/* | /dev/shm/*) in_temporary=true ;; esac
done
if ! $install_only && ! $in_temporary && [[ -z ${QUILLANE_WEB_OWN_TMP:-} ]] && ((EUID == 0)) &&
  unshare --mount --propagation private true 2>/dev/null; then
  QUILLANE_WEB_OWN_TMP=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
own_tmp=false
if [[ ${QUILLANE_WEB_OWN_TMP:-} == 1 ]]; then
  for dir in /tmp /var/tmp /dev/shm; do
    mount -t tmpfs -o mode=1777 quillane-web-tmp "$dir"
  done
  own_tmp=true
fi

fail() { echo "web tests: $*" >&2; exit 1; }
command -v node >/dev/null || fail "node is missing"
[[ -x /usr/bin/chromium ]] || fail "chromium is missing (scripts/setup installs it)"

mkdir -p "$work"
# Nothing of the tests is written outside the build folder: npm, node and the browser get
# a home and a temporary folder in it, and afterwards the real home's folders where they
# would write, and the temporary folders, hold nothing new of theirs.
mark=$work/started
touch "$mark"
real_home=$HOME
export HOME=$work/home TMPDIR=$work/tmp npm_config_cache=$work/npm-cache
mkdir -p "$HOME" "$TMPDIR"
# The test's modules beside its node_modules, where node looks for puppeteer-core.
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [[ ! -d $work/node_modules ]]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
    fail "npm could not install puppeteer-core"
fi
$install_only && exit 0
cp "$here"/*.mjs "$work/"
cd "$work"
QUILLANE_WEB=$site QUILLANE_EXPORT=$exporter QUILLANE_WEB_TEST_DIR=$work/run \
  node --test --test-reporter=spec ${QUILLANE_WEB_TESTS:-./*_test.mjs}

# In the home, only what these tests' own programs would leave: the names node, npm,
# puppeteer and Chromium give their files. In temporary folders of the run's own, anything;
# in the machine's, those names again (the project's other suites, which may run
# meanwhile, write folders of their own there: theirs to clean and to check).
temporary=(/tmp /var/tmp /dev/shm)
written=$(
  find "$real_home"/.cache "$real_home"/.config "$real_home"/.pki "$real_home"/.npm \
    "$real_home"/.local -maxdepth 2 -newer "$mark" \( -iname '*chrom*' -o -iname '*puppeteer*' \
    -o -iname '*npm*' -o -iname '*node*' -o -name '.pki' -o -name 'scoped_dir*' \) -print 2>/dev/null
  if $own_tmp; then
    find "${temporary[@]}" -mindepth 1 -maxdepth 2 -print
  else
    find "${temporary[@]}" -maxdepth 2 -newer "$mark" \( -iname '*chrom*' -o -iname '*puppeteer*' \
      -o -iname '*npm*' -o -iname '*node*' -o -name '.pki' -o -name 'scoped_dir*' \) -print
  fi 2>/dev/null || true
)
[[ -z $written ]] || fail "the tests wrote outside $root/build: $written"
echo "web tests: nothing written outside $root/build"
