#!/usr/bin/env bash
# The Debian changelog's newest entry names the version and the date that the build
# takes from the top-level CMakeLists.txt.
#
#   version_test.sh SOURCE_DIR VERSION DATE
set -euo pipefail
source_dir=$1 version=$2 date=$3

first=$(head -n 1 "$source_dir/debian/changelog")
# "quillane (1.00-1) unstable; urgency=medium" -> "1.00"
changelog_version=$(sed -n 's/^quillane (\([^)]*\)-[^-)]*).*/\1/p' <<<"$first")
if [[ $changelog_version != "$version" ]]; then
  echo "debian/changelog's newest entry is for '$changelog_version', the build's version is $version:"
  echo "  $first"
  exit 1
fi
# " -- name <address>  Sun, 13 Dec 2026 00:00:00 +0000"
trailer=$(grep -m 1 '^ -- ' "$source_dir/debian/changelog")
changelog_date=$(date -u -d "${trailer##*>  }" +%Y-%m-%d)
if [[ $changelog_date != "$date" ]]; then
  echo "debian/changelog's newest entry is dated $changelog_date, the release date is $date"
  exit 1
fi
echo "version $version of $date in debian/changelog"
