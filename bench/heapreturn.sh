#!/usr/bin/env bash
# How long the GUI thread waits while the heap is given back after a close,
# and what the close gives back, in the program itself
# (build/bin/vesk_session_rss closes) under Xvfb with Mesa llvmpipe
# (LP_NUM_THREADS=4) and fresh settings.
#
# Each scene opens large objects (the mixed NC programs of 1M and 10M lines,
# the torus of 1M triangles: the inputs of bench/peers.sh) and closes them
# one at a time (閉じる), so that what is freed lies among what stays open:
#
#   together: 1M, 10M and the torus in one drop (the lists of all three
#     compile at once, their blocks interleaved); closed 10M, torus, 1M.
#   apart: 1M, 10M, the torus in three drops; closed 10M, 1M, torus.
#   under: 10M, 1M, the torus in three drops; closed 1M, torus, 10M.
#
# and, beyond what use makes, a heap fragmented on purpose
# (build/bin/vesk_heap_return_wait): 128, 256 and 1024 MiB of 4,000-byte
# blocks with 7 of every 8 freed, given back by the program's return and,
# for comparison, by the C library's malloc_trim on a thread of its own (as
# the program did before), while the main thread allocates every 10 ms.
#
# After each close: its frame, how long the heap return took to take the
# heap's free memory on the GUI thread (a wait of the GUI) and to give it
# back on its own thread, the longest lateness of a 10 ms timer of the GUI
# thread that allocates meanwhile (the GUI's longest wait; a tick whose wait
# held a frame of the window, such as the composition after the tree's
# repaint, apart), and the resident size once the view is idle; beside it the
# same timer's longest lateness without a return, on the idle GUI and over a
# composition of the window alone, what the machine's load causes. Goal:
# every wait without a frame (and the taking) under 50 ms, and with a frame
# no longer than a composition alone. Never part of the test run. The before
# figures: the same script on a build of the program before its return was
# changed, with this benchmark's driver.
#
#   bench/heapreturn.sh [--only together|apart|under|fragmented] [BUILD_DIR]   (a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
only=""
while (($#)); do
  case "$1" in
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,35p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build/bin/vesk_session_rss" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"
generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl

export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
small="$dir/mixed-1M.nc"
large="$dir/mixed-10M.nc"
torus="$dir/torus-1M.stl"
scene() {
  local name="$1"
  shift
  [[ -z "$only" || "$only" == "$name" ]] || return 0
  echo "== $name (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  local out
  out="$(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bin/vesk_session_rss" closes "$@")" ||
    { echo "$out"; exit 1; }
  echo "$out"
  awk -v name="$name" '/: its frame/ { framed = $(NF - 15); wait = $(NF - 10); idle = $(NF - 6); alone = $(NF - 1)
                                       match($0, /taken in [0-9.]+/); taken = substr($0, RSTART + 9, RLENGTH - 9)
                                       if (taken + 0 > wait) wait = taken + 0
                                       if (wait > worst) worst = wait; if (framed > drawn) drawn = framed
                                       if (idle > calm) calm = idle; if (alone > bare) bare = alone }
       END { printf "%s: longest GUI wait during a return %.1f ms (goal < 50: %s), with a frame %.1f ms; ", name,
                    worst, worst < 50 ? "met" : "NOT met", drawn
             printf "without a return: idle %.1f ms, a composition %.1f ms\n", calm, bare }' <<<"$out"
}
scene together 2,3,1 "$small,$large,$torus"
scene apart 2,1,3 "$small" "$large" "$torus"
scene under 2,3,1 "$large" "$small" "$torus"
if [[ -z "$only" || "$only" == fragmented ]]; then
  require "$build/bin/vesk_heap_return_wait"
  echo "== fragmented (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  for mib in 128 256 1024; do
    for how in return trim; do
      "$build/bin/vesk_heap_return_wait" "$how" "$mib"
    done
  done
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
