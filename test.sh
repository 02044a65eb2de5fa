#!/usr/bin/env bash
# Builds and runs the whole test suite. --sanitize: the same with
# AddressSanitizer + UndefinedBehaviorSanitizer in a separate build tree,
# then the fuzz targets of the file readers (a third tree, clang) replayed
# over their seeds and kept reproducers.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

build=build
options=(-DCMAKE_BUILD_TYPE=Release)
sanitize=false
if [[ "${1:-}" == "--sanitize" ]]; then
  sanitize=true
  build=build-sanitize
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON -DVESK_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -- -k 0
if $sanitize; then
  ./scripts/build-fuzz.sh
fi
# One X server for all display suites; each suite has its own settings folder.
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --output-on-failure -j "$(nproc)")
if $sanitize; then
  (cd build-fuzz && ctest --output-on-failure -j "$(nproc)")
fi
