# Sourced by the package tests: the arguments they share, where dpkg-buildpackage left the packages, a
# scratch folder that goes when the test ends, and how a test reports a failure and goes on.
# Arguments: SOURCE_DIR VERSION APP_ID PACKAGES_DIR
source_dir=$1 version=$2 app_id=$3 debs=$4
arch=$(dpkg --print-architecture)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The .deb of a binary package.
deb_of() {
  local package=$1 package_arch=$arch
  [ "$package" != kelvane-data ] || package_arch=all
  echo "$debs/${package}_${version}_$package_arch.deb"
}

# The folder a binary package is unpacked in (unpacked on first use).
unpacked() {
  local root=$scratch/$1
  [ -d "$root" ] || dpkg-deb -x "$(deb_of "$1")" "$root"
  echo "$root"
}
