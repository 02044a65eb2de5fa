#!/usr/bin/env bash
# Installs the Debian packages the build, the viewer and the tests need
# (the benchmarks' own tools: scripts/install-bench-deps.sh).
set -euo pipefail
exec "$(dirname "$0")/apt-install-missing.sh" \
  g++ cmake ninja-build pkg-config \
  clang libclang-rt-14-dev \
  qt6-base-dev libqt6opengl6-dev qt6-base-dev-tools \
  qt6-translations-l10n libqt6svg6 \
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth \
  fonts-ipafont-gothic
