#!/usr/bin/env bash
# The frames a user waits for after a load: the Release viewer opens each of
# the generated inputs of bench/peers.sh (the mixed NC program of 1M and 10M
# lines, the closed torus of 1M and 10M triangles) under one X server (Xvfb,
# Mesa llvmpipe, LP_NUM_THREADS=4), once with the display lists on (the
# defaults) and once with every display-list switch off (every frame drawn
# from the arrays). The viewer reports each frame's paint time and each key
# that reaches the view on its error output (VESK_TIMING_REPORT).
#
# Per run: the first frame that shows the file; then, until no list waits
# for pieces any more, an arrow key about a second after the first frame and
# then after each frame a key made (at least three keys): the longest frame
# after the first and how many there were, the seconds from the first frame
# to the lists' end, and the longest wait from a key press to its arrival at
# the view; then three later frames, each made by an arrow key
# (the median); the peak resident size of the process (VmHWM). Goal: after
# the first frame, no frame with lists takes longer than a later frame
# without lists + 0.25 s.
#
# Usage: bench/frames.sh [BUILD_DIR] [PATTERN]   (build with -DCMAKE_BUILD_TYPE=Release;
#        PATTERN picks inputs by name, e.g. "1M"; VESK_FRAMES_LIST=1 also lists
#        every frame's time on the error output). Needs xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
pattern="${2:-}"
dir="${VESK_PEERS_DIR:-/tmp/vesk-peers}"
viewer="$build/bin/VeskNcViewer"
for tool in "$viewer" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build it first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/install-bench-deps.sh)" >&2; exit 1; }

mkdir -p "$dir"
source "$here/generate-input.sh"
generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl torus-10M.stl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$viewer" "$dir" "$work" "$pattern" <<'EOF'
import os, queue, statistics, subprocess, sys, tempfile, threading, time

viewer, data, work, pattern = sys.argv[1:5]
inputs = [n for n in ("mixed-1M.nc", "torus-1M.stl", "mixed-10M.nc", "torus-10M.stl") if pattern in n]
switches = ["GeometricModelUseDisplayListPoint", "GeometricModelUseDisplayListLine",
            "GeometricModelUseDisplayListFace", "ToolPathUseDisplayListPoint", "ToolPathUseDisplayListLine"]

def environment(lists):
    home = tempfile.mkdtemp(dir=work)
    config = os.path.join(home, ".config")
    if not lists:
        os.makedirs(os.path.join(config, "Quelm ORSTAVEN"))
        with open(os.path.join(config, "Quelm ORSTAVEN", "Vesk Nc Viewer.conf"), "w") as f:
            f.write("[ManagerRenderingObject]\n" + "".join(s + "=0\n" for s in switches))
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, VESK_TIMING_REPORT="1")

def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout

def reader(process, lines):
    for line in process.stderr:
        lines.put(line.split())
    lines.put(None)

def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0

def run(name, lists):
    process = subprocess.Popen([viewer, os.path.join(data, name)], env=environment(lists),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    lines = queue.Queue()
    threading.Thread(target=reader, args=(process, lines), daemon=True).start()

    def next_line(timeout):
        try:
            line = lines.get(timeout=timeout)
        except queue.Empty:
            return []
        if line is None:
            sys.exit(f"the viewer ended while showing {name}")
        return line

    while next_line(900) != ["frame", "shown"]:
        pass
    line = next_line(60)
    if len(line) < 3:
        sys.exit(f"no timing of the first frame of {name}")
    _, first, shown = line[:3]
    first, shown = float(first), float(shown)
    window = xdotool("search", "--pid", str(process.pid), "--onlyvisible", "--name", ".").split()[-1]
    geometry = dict(item.split("=") for item in xdotool("getwindowgeometry", "--shell", window).split())
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    # A left click in the view gives it the keys (a click without a drag turns nothing).
    xdotool("mousemove", "--window", window, str(int(width * 0.65)), str(height // 2), "click", "1")
    frames, waits, sent, compiled = [], [], None, None
    start = time.monotonic()
    while lists and (compiled is None or sent is not None):
        now = time.monotonic()
        if now - start > 1800:
            sys.exit(f"the lists of {name} were not compiled within 30 minutes")
        if sent is None and compiled is None and now - start > len(waits) + 1:
            xdotool("key", "Right")
            sent = now
        line = next_line(0.1)
        if sent is not None and time.monotonic() - sent > 120:
            sys.exit(f"a key never reached the view showing {name}")
        if not line:
            continue
        if line[0] == "frame":
            frames.append(float(line[1]))
        elif line[0] == "key" and sent is not None:
            waits.append(float(line[1]) - sent)
            sent = None
        elif line[0] == "compiled":
            compiled = float(line[1]) - shown
    # Without lists nothing compiles: the keys give its frames.
    while len(waits) < 3:
        sent = time.monotonic()
        xdotool("key", "Right")
        while (line := next_line(900)) and line[0] != "key":
            pass
        waits.append(float(line[1]) - sent)
        while (line := next_line(900)) and line[0] != "frame":
            pass
        frames.append(float(line[1]))
    later = []
    for _ in range(3):
        xdotool("key", "Right")
        while True:
            line = next_line(900)
            if line and line[0] == "frame":
                later.append(float(line[1]))
                break
        time.sleep(0.3)
    peak = peak_mib(process.pid)
    process.terminate()
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if os.environ.get("VESK_FRAMES_LIST"):
        print(f"{name} lists {'on' if lists else 'off'}: " + " ".join(f"{t:.3f}" for t in frames), file=sys.stderr)
    return dict(first=first, frames=len(frames), longest=max(frames, default=0.0), span=compiled or 0.0,
                wait=max(waits, default=float("nan")), later=statistics.median(later), peak=peak)

print(f"{'input':14} {'lists':5} {'first_s':>8} {'frames':>6} {'longest_s':>9} {'span_s':>7} "
      f"{'key_wait_s':>10} {'later_s':>8} {'peak_MiB':>8} {'met':>4}", flush=True)
for name in inputs:
    arrays = run(name, False)
    for lists, r in ((False, arrays), (True, run(name, True))):
        met = "" if not lists else ("yes" if r["longest"] <= arrays["later"] + 0.25 else "no")
        print(f"{name:14} {'on' if lists else 'off':5} {r['first']:8.3f} {r['frames']:6d} {r['longest']:9.3f} "
              f"{r['span']:7.1f} {r['wait']:10.3f} {r['later']:8.3f} {r['peak']:8.0f} {met:>4}", flush=True)
print(f"load average: {open('/proc/loadavg').read().split()[0:3]}")
EOF
