#!/usr/bin/env bash
# Configures and builds the fuzz tree build-fuzz: clang, VESK_FUZZ=ON, only
# platform, core, the readers' sources and the targets of tests/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
# One configure and build at a time: scripts/fuzz.sh and ./test.sh --sanitize
# may run together, and two ninjas in one tree break its logs. The lock goes
# with this script's end.
mkdir -p build-fuzz
exec 9>build-fuzz/.build.lock
flock 9
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_FUZZ=ON >/dev/null
cmake --build build-fuzz -- -k 0
