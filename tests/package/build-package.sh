#!/usr/bin/env bash
# The Debian packages of this build, as tools/package made them with dpkg-buildpackage before the tests
# ran: it printed the full path of the window's, the command-line tools', the shared data's and the debug
# symbols' packages (and kept what it printed beside them), each of them is there, and none is older than
# the programs of this build.
# Usage: build-package.sh SOURCE_DIR VERSION APP_ID PACKAGES_DIR
set -euo pipefail
source "$(dirname "$0")/built-packages.sh"

printed=$(sort "$debs/printed-packages" 2>/dev/null) || fail "tools/package has not built the packages in $debs"
expected=$(for package in kelvane kelvane-tools kelvane-data kelvane-dbgsym kelvane-tools-dbgsym; do
  deb_of $package
done | sort)
[ "$printed" = "$expected" ] || fail "tools/package printed
$printed
instead of
$expected"
build_dir=$PWD # the build's own folder
while read -r deb; do
  if [ ! -f "$deb" ]; then
    fail "no package $deb"
  elif [ -n "$(find "$build_dir/cli" "$build_dir/app" -maxdepth 1 -name 'kelvane*' -type f -newer "$deb")" ]; then
    fail "$deb is older than the programs built since"
  fi
done <<< "$expected"

[ "$failures" -eq 0 ]
