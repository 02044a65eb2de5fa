#!/usr/bin/env bash
# Configures and builds the fuzz tree build-fuzz: clang, VESK_FUZZ=ON, only
# platform, core, the readers' sources and the targets of tests/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_FUZZ=ON >/dev/null
cmake --build build-fuzz -- -k 0
