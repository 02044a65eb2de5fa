#!/usr/bin/env bash
# Memory the viewer gives back, whole process (VmRSS), in the program itself
# (build/bin/vesk_session_rss) under Xvfb with Mesa llvmpipe
# (LP_NUM_THREADS=4) and fresh settings:
#
#   close: the mixed 1M-line program and the 1M-triangle torus (the inputs of
#     bench/peers.sh) opened and closed with すべて閉じる, three rounds. Goals:
#     RSS after the third close within 20 MiB of RSS after the first, and
#     within 1.2 x RSS before the first load + 50 MiB. Each close also
#     reports its frame, how long the heap return took on its own thread and
#     the longest wait of the GUI thread meanwhile. Goal: that wait no longer
#     than a later frame of the scene before the close.
#   small close: the 1M program open, a 10,000-line program opened and
#     closed alone (閉じる), five times. The 1M program is drawn until the
#     small one is in (its lists and the driver's bins of its frames stay)
#     and hidden for the timed frames: its own frames vary by a hundred ms
#     from one to the next on a busy machine, the goal is 10. Goal: the frame
#     after each close no more than 10 ms longer than a later frame of the
#     same scene (the median of five). The GUI thread's processor time is
#     shown beside it.
#   picks: 要素特性 picks on the 1M torus (face mode) and the 1M program (line
#     mode), 20 each. Goal: RSS after the 20th pick within 10 MiB of RSS
#     after the first.
#
# Each figure is read once the view has been idle for 1.5 s. Never part of
# the test run.
#
#   bench/memory.sh [--only close|picks|smallclose] [--rounds N] [--picks N] [BUILD_DIR]   (a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
only=""
rounds=3
picks=20
while (($#)); do
  case "$1" in
    --only) only="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --picks) picks="$2"; shift 2 ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build/bin/vesk_session_rss" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"

generate_scenes mixed-1M.nc torus-1M.stl
generate mixed-10k.nc "$build/bench/vesk_nc_generate" mixed 10000

export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
session() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bin/vesk_session_rss" "$@"
}
# The rss_MiB figure of the step named $2 in the session output $1.
figure() {
  awk -v step="$2" '{ name = $1; for (i = 2; i <= NF - 6; ++i) name = name " " $i }
                    name == step { print $(NF - 5) }' <<<"$1"
}

if [[ -z "$only" || "$only" == close ]]; then
  out="$(session close "$rounds" "$dir/mixed-1M.nc" "$dir/torus-1M.stl")" || { echo "$out"; exit 1; }
  echo "$out"
  before="$(figure "$out" "before the first load")"
  first="$(figure "$out" "close all 1")"
  last="$(figure "$out" "close all $rounds")"
  awk -v b="$before" -v f="$first" -v l="$last" -v n="$rounds" 'BEGIN {
    printf "close: after close 1 %.1f MiB, after close %d %.1f MiB (growth %.1f, goal <= 20: %s); ", f, n, l, l - f,
           l - f <= 20 ? "met" : "NOT met"
    printf "before the first load %.1f MiB, limit 1.2 x + 50 = %.1f (%s)\n", b, 1.2 * b + 50,
           l <= 1.2 * b + 50 ? "met" : "NOT met" }'
  awk '/^close all [0-9]+: later frame/ {
         later = $8; wait = $(NF - 1); if (wait > later) bad = bad " " $3 }
       END { printf "close: GUI wait during each heap return no longer than a later frame: %s\n",
                    bad == "" ? "met" : "NOT met (" bad " )" }' <<<"$out"
fi
if [[ -z "$only" || "$only" == smallclose ]]; then
  out="$(session smallclose 5 "$dir/mixed-1M.nc" "$dir/mixed-10k.nc")" || { echo "$out"; exit 1; }
  echo "$out"
  awk '/^small close [0-9]+:/ { gsub(/[);]/, "", $29); if ($29 + 0 > worst || n == 0) worst = $29 + 0; ++n }
       END { printf "small close: longest lengthening of the frame %.1f ms (goal <= 10: %s)\n",
                    worst, worst <= 10 ? "met" : "NOT met" }' <<<"$out"
fi
if [[ -z "$only" || "$only" == picks ]]; then
  for file in torus-1M.stl mixed-1M.nc; do
    out="$(session picks "$picks" "$dir/$file")" || { echo "$out"; exit 1; }
    echo "$out"
    first="$(figure "$out" "pick 1")"
    last="$(figure "$out" "pick $picks")"
    awk -v f="$first" -v l="$last" -v n="$picks" -v name="$file" 'BEGIN {
      printf "picks %s: after pick 1 %.1f MiB, after pick %d %.1f MiB (growth %.1f, goal <= 10: %s)\n", name, f, n, l,
             l - f, l - f <= 10 ? "met" : "NOT met" }'
  done
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
