#!/usr/bin/env bash
# How long the viewer takes to end on SIGTERM with small objects open, and
# with a large model or program at each step of its load, and that it still
# writes its settings and the window's placement.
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
# Then the large inputs, a 10M-triangle torus (STL) and a 10M-line program,
# each started alone (fresh cache) and sent SIGTERM at four moments of its
# load: "read" (1 s after the reader opened the file), "read-end" (as the
# reader closes the file: the model's conversion, the program's extent),
# "frame" (during the first frame that shows it, 0.2 s after its paint
# event came: the frame builds the arrays) and "idle" (1 s after every list
# is compiled). --large-runs N runs each moment N times (default 2; 0 skips the
# large inputs). Goal: each end <= 0.5 s, except where one call into the
# driver holds the GUI thread longer (README).
#
# Usage: bench/shutdown.sh [--runs N] [--large-runs N] [--busy] [BUILD_DIR]   (a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs=8
large_runs=2
busy=0
while (($#)); do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --large-runs) large_runs="$2"; shift 2 ;;
    --busy) busy=1; shift ;;
    -h|--help) sed -n '2,31p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build/bin/VeskNcViewer" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"
generate mixed-10k.nc "$build/bench/vesk_nc_generate" mixed 10000
generate torus-100k.stl "$build/bin/vesk_torus_generate" 200 250
((large_runs > 0)) && generate_scenes torus-10M.stl mixed-10M.nc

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
large=""
((large_runs > 0)) && large="$dir/torus-10M.stl,$dir/mixed-10M.nc"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$build/bin/VeskNcViewer" "$work" "$runs" "$pin" \
  "$large_runs" "$large" \
  "$examples/cube.obj" "$examples/bracket.nc,$examples/cube.obj" "$dir/mixed-10k.nc,$dir/torus-100k.stl" <<'PY'
import configparser, os, signal, statistics, subprocess, sys, tempfile, time

viewer, work, runs, pin = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
large_runs, large = int(sys.argv[5]), [f for f in sys.argv[6].split(",") if f]
sets = [s.split(",") for s in sys.argv[7:]]

def settings_written(home, process, recent):
    settings = configparser.RawConfigParser()
    found = settings.read(os.path.join(home, "config", "Quelm ORSTAVEN", "Vesk Nc Viewer.conf"), encoding="utf-8")
    return (process.returncode == 0 and found and settings.has_section("Vesk3DView")
            and all(settings.has_option("Workspace", key) for key in ("Left", "Top", "Width", "Height"))
            and (recent is None or settings.get("Recent%20File%20List", "File1", fallback="") == recent))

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
    return ended, settings_written(home, process, os.path.abspath(files[-1]))

def reader_has_open(pid, path):
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}") == path for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False

# Starts the viewer on one large file and sends SIGTERM at `moment`; the
# seconds to its end and whether the settings were written (the file is among
# the recent files only when its load got that far, so it is not asked for).
def run_large(path, moment):
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache", VESK_TIMING_REPORT="1")
    errors = home + "/errors"
    with open(errors, "w") as err:
        process = subprocess.Popen(pin + [viewer, path], env=env, stdout=subprocess.DEVNULL, stderr=err)
    started = time.monotonic()
    opened = closed = painting = compiled = None
    while True:
        now = time.monotonic()
        if process.poll() is not None or now - started > 600:
            sys.exit(f"the viewer ended or took too long on {path} ({moment})")
        open_now = reader_has_open(process.pid, path)
        if opened is None and open_now:
            opened = now
        if opened is not None and closed is None and not open_now:
            closed = now
        text = open(errors).read()
        if painting is None and "\npainting " in "\n" + text:
            painting = now
        if compiled is None and "\ncompiled " in text:
            compiled = now
        due = {"read": opened and opened + 1.0, "read-end": closed, "frame": painting and painting + 0.2,
               "idle": compiled and compiled + 1.0}[moment]
        if due is not None and now >= due:
            break
        time.sleep(0.002)
    sent = time.monotonic()
    process.send_signal(signal.SIGTERM)
    process.wait()
    return time.monotonic() - sent, settings_written(home, process, None)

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
for path in large:
    for moment in ("read", "read-end", "frame", "idle"):
        results = [run_large(path, moment) for _ in range(large_runs)]
        times = [t for t, _ in results]
        written = all(w for _, w in results)
        print(f"{os.path.basename(path)}, SIGTERM {moment}: max {max(times):.3f} s "
              f"({' '.join(f'{t:.3f}' for t in times)}); settings and placement written: "
              f"{'yes' if written else 'NO'}", flush=True)
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
