#!/usr/bin/env bash
# Builds the Debian packages as a user does, with tools/package, and checks the paths it prints: the
# window, the command-line tools, the shared data, and the debug symbols of both programs' packages.
# Usage: build-package.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/built-packages.sh"

rm -f "$debs"/*.deb
printed=$("$source_dir/tools/package" | sort)
expected=$(for package in kelvane kelvane-tools kelvane-data kelvane-dbgsym kelvane-tools-dbgsym; do
  deb_of $package
done | sort)
[ "$printed" = "$expected" ] || fail "tools/package printed
$printed
instead of
$expected"
while read -r deb; do
  [ -f "$deb" ] || fail "no package $deb"
done <<< "$expected"

[ "$failures" -eq 0 ]
