#!/usr/bin/env bash
# Whole processes against their peers, as a user waits for them: NC loads
# against the strtod floor, the binary STL read and model conversion against
# `assimp info -r`, the STL check against `admesh -e`, and our polygon union
# against Clipper's. Each row runs interleaved pairs (ours, peer, ours,
# peer, ...) after one warm-up run of each, and prints the median of the
# per-pair time ratios, both median times and both peak resident sizes,
# with the load average before the row. A missing peer skips its row.
# Never part of the test run.
#
#   bench/peers.sh [--pairs N] [--no-huge-pages] [--only PATTERN] [BUILD_DIR]
#
# Inputs are generated once into $VESK_PEERS_DIR (default /tmp/vesk-peers):
# the NC generator's straight and mixed programs at 1M and 10M lines, the
# closed torus of 1M and 10M triangles as binary STL, and the ring sets.
# --no-huge-pages runs every process as on a host that refuses transparent
# huge pages.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pairs=5
measure_options=()
only=""
while (($#)); do
  case "$1" in
    --pairs) pairs="$2"; shift 2 ;;
    --no-huge-pages) measure_options+=(--no-huge-pages); shift ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build"/{bench/vesk_measure,bench/vesk_nc_generate,bench/vesk_nc_rss,bench/vesk_nc_floor} \
  "$build"/{bin/vesk_torus_generate,bin/vesk_stl_check,bench/vesk_rings_generate,bench/vesk_union_process}
generate straight-1M.nc "$build/bench/vesk_nc_generate" straight 1000000
generate straight-10M.nc "$build/bench/vesk_nc_generate" straight 10000000
generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl torus-10M.stl
for set in traced1000 traced4000 staircases perforated; do
  generate "$set.rings" "$build/bench/vesk_rings_generate" "$set"
done

# One measured run: "seconds peak_kib"; fails when the command fails.
run() {
  local line
  line="$("$build/bench/vesk_measure" "${measure_options[@]}" "$@")"
  if [[ "${line##* }" != 0 ]]; then
    echo "failed: $* ($line)" >&2
    return 1
  fi
  echo "${line% *}"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-28s %8s %6s %9s %9s %9s %9s %-6s %s\n' row ratio goal ours_s peer_s ours_MiB peer_MiB met load
# row NAME GOAL PEAK_GOAL -- OURS... -- PEER...: PEAK_GOAL is the largest
# ratio of peak sizes allowed, or "-" for none.
row() {
  local name="$1" goal="$2" peak_goal="$3"
  shift 4
  local ours=() peer=()
  while [[ "$1" != "--" ]]; do ours+=("$1"); shift; done
  shift
  peer=("$@")
  if [[ -n "$only" && "$name" != *$only* ]]; then
    return
  fi
  local load
  load="$(cut -d' ' -f1-3 /proc/loadavg)"
  run "${ours[@]}" >/dev/null && run "${peer[@]}" >/dev/null || return 0
  local ratios=() ours_s=() peer_s=() ours_k=() peer_k=() a b
  for ((i = 0; i < pairs; ++i)); do
    a="$(run "${ours[@]}")" || return 0
    b="$(run "${peer[@]}")" || return 0
    ours_s+=("${a% *}"); ours_k+=("${a#* }")
    peer_s+=("${b% *}"); peer_k+=("${b#* }")
    ratios+=("$(awk -v x="${a% *}" -v y="${b% *}" 'BEGIN { print x / y }')")
  done
  local ratio os ps ok pk met
  ratio="$(printf '%s\n' "${ratios[@]}" | median)"
  os="$(printf '%s\n' "${ours_s[@]}" | median)"
  ps="$(printf '%s\n' "${peer_s[@]}" | median)"
  ok="$(printf '%s\n' "${ours_k[@]}" | median)"
  pk="$(printf '%s\n' "${peer_k[@]}" | median)"
  met="$(awk -v r="$ratio" -v g="$goal" -v o="$ok" -v p="$pk" -v pg="$peak_goal" \
    'BEGIN { m = r <= g; if (pg != "-" && o > pg * p) m = 0; print m ? "yes" : "NO" }')"
  printf '%-28s %8.3f %6s %9.3f %9.3f %9.1f %9.1f %-6s %s\n' "$name" "$ratio" "<=$goal" "$os" "$ps" \
    "$(awk -v k="$ok" 'BEGIN { print k / 1024 }')" "$(awk -v k="$pk" 'BEGIN { print k / 1024 }')" "$met" "$load"
}

skip() {
  printf '%-28s skipped: %s\n' "$1" "$2"
}

for kind in straight mixed; do
  goal=1.0
  [[ "$kind" == mixed ]] && goal=1.5
  for size in 1M 10M; do
    row "nc-$kind-$size/floor" "$goal" - -- "$build/bench/vesk_nc_rss" "$dir/$kind-$size.nc" \
      -- "$build/bench/vesk_nc_floor" "$dir/$kind-$size.nc"
  done
done

for size in 1M 10M; do
  if command -v assimp >/dev/null; then
    row "stl-model-$size/assimp" 0.5 - -- "$build/bin/vesk_stl_check" --model "$dir/torus-$size.stl" \
      -- assimp info "$dir/torus-$size.stl" -r
  else
    skip "stl-model-$size/assimp" "assimp not installed (scripts/install-bench-deps.sh)"
  fi
done
for size in 1M 10M; do
  if command -v admesh >/dev/null; then
    row "stl-check-$size/admesh" 1.0 1.5 -- "$build/bin/vesk_stl_check" "$dir/torus-$size.stl" \
      -- admesh -e "$dir/torus-$size.stl"
  else
    skip "stl-check-$size/admesh" "admesh not installed (scripts/install-bench-deps.sh)"
  fi
done

for set in traced1000 traced4000 staircases perforated; do
  if [[ -x "$build/bench/vesk_clipper_process" ]]; then
    row "union-$set/clipper" 1.5 - -- "$build/bench/vesk_union_process" "$dir/$set.rings" \
      -- "$build/bench/vesk_clipper_process" "$dir/$set.rings"
  else
    skip "union-$set/clipper" "Clipper not installed (libpolyclipping-dev, scripts/install-bench-deps.sh)"
  fi
done
