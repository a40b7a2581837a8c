#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (or $BUILD_DIR) and runs every test there. Any
# report fails its test. Arguments are passed on to ctest (e.g. -R Import).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-sanitize}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Leak checks are off: Qt keeps one-time allocations (plugins, fonts, the
# application's statics) until the process ends, and would report them in
# every test.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
SANITIZE="-fsanitize=address,undefined -fno-omit-frame-pointer"
# -O1: the sanitizers' reports stay exact, and the build is much quicker.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEALANT_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$SANITIZE" -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" "$@"
