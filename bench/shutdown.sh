#!/usr/bin/env bash
# How long the viewer takes to end on SIGTERM with small objects open, and
# that it still writes its settings and the window's placement.
#
# For each set of files (one small model; the example program and model; a
# 10,000-line program and a 100,000-triangle torus) the viewer
# (build/bin/VeskNcViewer, Xvfb, Mesa llvmpipe with LP_NUM_THREADS=4) is
# started on them with fresh settings, sent SIGTERM a while after its first
# frame showed them, and timed from the signal to its exit; then its settings
# file must hold the view's sections, the placement (Workspace Left, Top,
# Width, Height) and the files as recent files. Goal: each end <= 0.5 s.
#
# Two conditions per set: the GL driver's shader cache fresh (a new cache
# folder each run, as for a new user: its writer thread still has work when
# the signal comes) and warm (one cache folder that an unmeasured first run
# filled). --busy adds load the way a loaded desktop does: the viewer shares
# two processors with four busy loops of the same priority.
#
# Usage: bench/shutdown.sh [--runs N] [--busy] [BUILD_DIR]   (a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs=8
busy=0
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --busy) busy=1; shift ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build/bin/VeskNcViewer" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"
generate mixed-10k.nc "$build/bench/vesk_nc_generate" mixed 10000
generate torus-100k.stl "$build/bin/vesk_torus_generate" 200 250

work=$(mktemp -d)
loops=()
cleanup() {
  ((${#loops[@]})) && kill "${loops[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
pin=""
if ((busy)); then
  cpus="$(($(nproc) - 2)),$(($(nproc) - 1))"
  for _ in 1 2 3 4; do
    taskset -c "$cpus" sh -c 'while :; do :; done' &
    loops+=($!)
  done
  pin="taskset -c $cpus"
fi

export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
examples="$here/../examples"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$build/bin/VeskNcViewer" "$work" "$runs" "$pin" \
  "$examples/cube.obj" "$examples/bracket.nc,$examples/cube.obj" "$dir/mixed-10k.nc,$dir/torus-100k.stl" <<'PY'
import configparser, os, signal, statistics, subprocess, sys, tempfile, time

viewer, work, runs, pin = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
sets = [s.split(",") for s in sys.argv[5:]]

def run(files, cache):
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=cache or home + "/cache", VESK_TIMING_REPORT="1")
    errors = home + "/errors"
    with open(errors, "w") as err:
        process = subprocess.Popen(pin + [viewer] + files, env=env, stdout=subprocess.DEVNULL, stderr=err)
    started = time.monotonic()
    while "frame shown" not in open(errors).read():
        if process.poll() is not None or time.monotonic() - started > 120:
            sys.exit("the viewer did not show " + " ".join(files))
        time.sleep(0.01)
    time.sleep(1.0)
    sent = time.monotonic()
    process.send_signal(signal.SIGTERM)
    process.wait()
    ended = time.monotonic() - sent
    settings = configparser.RawConfigParser()
    found = settings.read(os.path.join(home, "config", "Quelm ORSTAVEN", "Vesk Nc Viewer.conf"), encoding="utf-8")
    written = (process.returncode == 0 and found and settings.has_section("Vesk3DView")
               and all(settings.has_option("Workspace", key) for key in ("Left", "Top", "Width", "Height"))
               and settings.get("Recent%20File%20List", "File1", fallback="") == os.path.abspath(files[-1]))
    return ended, written

worst = 0.0
all_written = True
for files in sets:
    name = " + ".join(os.path.basename(f) for f in files)
    warm = tempfile.mkdtemp(dir=work)
    run(files, warm)  # fills the warm cache
    for label, cache in (("fresh cache", None), ("warm cache", warm)):
        results = [run(files, cache) for _ in range(runs)]
        times = [t for t, _ in results]
        written = all(w for _, w in results)
        worst = max(worst, max(times))
        all_written &= written
        print(f"{name}, {label}: median {statistics.median(times):.3f} s, max {max(times):.3f} s "
              f"({' '.join(f'{t:.3f}' for t in times)}); settings and placement written: "
              f"{'yes' if written else 'NO'}", flush=True)
print(f"longest end {worst:.3f} s (goal <= 0.5 s: {'met' if worst <= 0.5 else 'NOT met'}); "
      f"settings written every time: {'yes' if all_written else 'NO'}")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
