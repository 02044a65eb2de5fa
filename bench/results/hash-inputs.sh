#!/usr/bin/env bash
# Hashes what the core makes of every benchmark input in DIR (as written by
# bench/peers.sh) and compares it with expected-hashes.txt beside this
# script; --record writes that file instead. Run by hand after a change
# that is meant to leave every result byte-identical.
#   bench/results/hash-inputs.sh [--record] [BUILD_DIR] [DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
record=0
if [[ "${1:-}" == "--record" ]]; then
  record=1
  shift
fi
build="${1:-$here/../../build}"
dir="${2:-${VESK_PEERS_DIR:-/tmp/vesk-peers}}"
tool="$build/bench/vesk_result_hash"
inputs=(straight-1M.nc mixed-1M.nc straight-10M.nc mixed-10M.nc torus-1M.stl torus-10M.stl
        traced1000.rings traced4000.rings staircases.rings perforated.rings)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for name in "${inputs[@]}"; do
  if [[ ! -f "$dir/$name" ]]; then
    echo "missing $dir/$name (run bench/peers.sh first)" >&2
    exit 1
  fi
  "$tool" "${name##*.}" "$dir/$name" | sed "s|^|$name |" >>"$out"
done
if ((record)); then
  cp "$out" "$here/expected-hashes.txt"
  echo "recorded $here/expected-hashes.txt"
elif diff -u "$here/expected-hashes.txt" "$out"; then
  echo "all results identical"
else
  echo "RESULTS DIFFER" >&2
  exit 1
fi
