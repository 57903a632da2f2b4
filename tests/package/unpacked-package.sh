# Sourced by the package tests: the arguments they share, the package tools/package built, and that
# package unpacked into a scratch root that goes when the test ends.
# Arguments: SOURCE_DIR VERSION APP_ID
source_dir=$1 version=$2 app_id=$3
deb=$source_dir/build/kelvane_${version}_$(dpkg --print-architecture).deb
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
failures=0
