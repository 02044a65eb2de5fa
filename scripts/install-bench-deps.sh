#!/usr/bin/env bash
# Installs the benchmark peers (never linked into the program, never needed
# by ./test.sh): admesh, assimp's command line, Clipper, f3d.
set -euo pipefail
packages=(admesh assimp-utils libpolyclipping-dev f3d)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "install-bench-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
