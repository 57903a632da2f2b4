#!/usr/bin/env bash
# Holds the package that tools/package built to Debian's and freedesktop.org's checkers: lintian,
# desktop-file-validate and appstreamcli. Any error or warning fails; everything they say is shown.
# Usage: lint-package.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/unpacked-package.sh"

echo "== lintian"
lintian --fail-on error,warning --display-level '>=pedantic' "$deb" || failures=$((failures + 1))

echo "== desktop-file-validate"
said=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) || failures=$((failures + 1))
[ -z "$said" ] || { echo "$said"; failures=$((failures + 1)); }

# The screenshot and home page addresses are not fetched: the test must not depend on the network.
for check in "validate --pedantic --no-net $root/usr/share/metainfo/$app_id.metainfo.xml" \
  "validate-tree --pedantic --no-net $root"; do
  echo "== appstreamcli $check"
  # shellcheck disable=SC2086 # the check's words are meant to be split
  said=$(appstreamcli $check 2>&1) || failures=$((failures + 1))
  echo "$said"
  ! grep -qE '^ *[EWIP]: ' <<< "$said" || failures=$((failures + 1))
done

[ "$failures" -eq 0 ]
