#!/usr/bin/env bash
# Builds the viewer (Release) and starts it on the files given, or on an
# example NC program when none is given.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target VeskNcViewer all
if [[ $# -eq 0 ]]; then
  example=$(ls examples/*.nc 2>/dev/null | head -n 1 || true)
  set -- ${example:+"$here/$example"}
fi
exec build/bin/VeskNcViewer "$@"
