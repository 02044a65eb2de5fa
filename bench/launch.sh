#!/usr/bin/env bash
# Launch to a drawn model: the viewer against f3d on the same binary STL file
# (the benchmark height field, 1M triangles by default), in 5 interleaved
# pairs under one X server (Xvfb, Mesa llvmpipe, LP_NUM_THREADS=4).
#
# Ours: from the start of the process to the first frame that shows the file
# on screen, which the viewer reports on its error output when
# VESK_TIMING_REPORT is set (after the frame is swapped); the process is then
# ended. f3d: from its start to its exit with the image written
# (--output, 1024 x 768). Each run gets a fresh settings folder.
#
# Usage: bench/launch.sh [BUILD_DIR] [TRIANGLES] [PAIRS]   (build with -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
triangles=${2:-1000000}
pairs=${3:-5}
viewer="$build/bin/VeskNcViewer"
generator="$build/bench/vesk_stl_generate"
for tool in "$viewer" "$generator"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build it first" >&2; exit 1; }
done
command -v f3d >/dev/null || { echo "f3d is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stl="$work/field-$triangles.stl"
"$generator" "$triangles" "$stl"

export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$viewer" "$stl" "$work" "$pairs" <<'EOF'
import os, statistics, subprocess, sys, tempfile, time

viewer, stl, work, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def fresh_home():
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), VESK_TIMING_REPORT="1")
    return env

def ours():
    env = fresh_home()
    start = time.monotonic()
    process = subprocess.Popen([viewer, stl], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shown = None
    for line in process.stderr:
        if line.startswith("frame shown"):
            shown = time.monotonic() - start
            break
    process.terminate()
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if shown is None:
        sys.exit("the viewer ended without showing the file")
    return shown

def f3d():
    env = fresh_home()
    image = os.path.join(env["HOME"], "f3d.png")
    start = time.monotonic()
    subprocess.run(["f3d", "--resolution=1024,768", "--output=" + image, stl], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.monotonic() - start
    if not os.path.exists(image):
        sys.exit("f3d wrote no image")
    return elapsed

ours_times, f3d_times = [], []
for i in range(pairs):
    ours_times.append(ours())
    f3d_times.append(f3d())
    print(f"pair {i + 1}: ours {ours_times[-1]:.3f} s, f3d {f3d_times[-1]:.3f} s", flush=True)
a, b = statistics.median(ours_times), statistics.median(f3d_times)
print(f"median: ours {a:.3f} s, f3d {b:.3f} s, ratio {a / b:.2f}")
print(f"load average: {open('/proc/loadavg').read().split()[0:3]}")
EOF
