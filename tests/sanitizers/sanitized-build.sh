#!/usr/bin/env bash
# Builds the Qt-free libraries, the command-line tools, their tests and the fuzzers with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer in BUILD_DIR, then runs those tests (the long ones
# aside). The folder is kept between runs, so a second run builds only what changed. With --build-only it
# stops after the build: tools/test starts it that way in the background, and the test's own run then
# waits for it (a lock beside the folder) and finds it built.
# Usage: sanitized-build.sh SOURCE_DIR BUILD_DIR CLANGXX [--build-only]
set -euo pipefail
source_dir=$1 build_dir=$2 clangxx=$3 build_only=${4:-}

mkdir -p "$build_dir"
exec 9> "$build_dir.lock"
flock 9

# The player's own tests are left out: they prove the firmware in the 8051 simulator, and the C++ they
# run is the board library's, which the board tests run here too. A unity build compiles each target's
# sources as one, since the sanitized objects serve this test alone; -O1 with the assertions kept, as
# the sanitizers' makers advise, so that the fuzzers' time limits hold on a busy machine; line tables
# alone as debug information, which is all a sanitizer's report needs for its files and lines.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -Wno-dev \
  -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DCMAKE_UNITY_BUILD=ON \
  -DKELVANE_SANITIZE=ON -DKELVANE_BUILD_GUI=OFF -DKELVANE_BUILD_BENCHMARKS=OFF -DKELVANE_SANITIZER_TESTS=OFF \
  -DKELVANE_PLAYER_TESTS=OFF > "$build_dir.configure.log" || {
  cat "$build_dir.configure.log"
  exit 1
}
cmake --build "$build_dir"
[ "$build_only" != --build-only ] || exit 0
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --label-exclude '^long$'
