#!/usr/bin/env bash
# Installs the benchmark peers (never linked into the program, never needed
# by ./test.sh; a test that uses one skips where it is missing): admesh,
# assimp's command line, Clipper, f3d, the GTS library's gtscheck; and
# xdotool, which gives the viewer its input in bench/pick.sh.
set -euo pipefail
exec "$(dirname "$0")/apt-install-missing.sh" admesh assimp-utils libpolyclipping-dev f3d libgts-bin xdotool
