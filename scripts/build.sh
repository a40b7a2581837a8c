#!/bin/sh
# Configures and builds into build/ (or $BUILD_DIR). Arguments are build
# targets; without any, everything is built. SEALANT_WERROR=ON turns
# compiler warnings into errors (CI sets it).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEALANT_BUILD_TESTS=ON \
  -DSEALANT_WERROR="${SEALANT_WERROR:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$JOBS"
fi
