#!/usr/bin/env bash
# Builds the Debian package as a user does, with tools/package, and checks the path it prints.
# Usage: build-package.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
expected=$source_dir/build/kelvane_${version}_$(dpkg --print-architecture).deb
rm -f "$expected"
printed=$("$source_dir/tools/package")
if [ "$printed" != "$expected" ] || [ ! -f "$expected" ]; then
  echo "tools/package printed '$printed'; expected the package at $expected" >&2
  exit 1
fi
