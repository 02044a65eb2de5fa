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
# --pairs N: what the pieces cost once every one is compiled, against one
# list per drawing (the same build with pieces of unbounded size,
# VESK_PIECE_VERTICES=max). N alternating pairs of runs per input, the order
# within a pair swapped from one pair to the next; each run waits, without
# input, until no list waits for pieces, then 3 s more, reads the resident
# size (VmRSS) and makes five later frames by arrow keys (the least of their
# paint times: on a busy machine the others carry what else it did). Per pair
# the pieces' figure over the one list's; the row gives the medians of the
# runs and the median ratio with its spread (lowest-highest).
# Goal: both ratios at most 1.05. --lock FILE holds FILE (flock) for one pair
# at a time, so that others can measure in between (then do not run the
# script itself under that lock).
#
# Usage: bench/frames.sh [--pairs N] [--lock FILE] [BUILD_DIR] [PATTERN]
#        (build with -DCMAKE_BUILD_TYPE=Release; PATTERN picks inputs by name,
#        e.g. "1M"; VESK_FRAMES_LIST=1 also lists every frame's time on the
#        error output). Needs xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pairs=0
lock=""
while (($#)); do
  case "$1" in
    --pairs) pairs="$2"; shift 2 ;;
    --lock) lock="$2"; shift 2 ;;
    -h|--help) sed -n '2,37p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
pattern="${2:-}"
viewer="$build/bin/VeskNcViewer"
source "$here/generate-input.sh"
require "$viewer" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/install-bench-deps.sh)" >&2; exit 1; }

generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl torus-10M.stl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$viewer" "$dir" "$work" "$pattern" \
  "$pairs" "$lock" <<'EOF'
import fcntl, os, queue, statistics, subprocess, sys, tempfile, threading, time

viewer, data, work, pattern, pairs, lock = sys.argv[1:7]
pairs = int(pairs)
inputs = [n for n in ("mixed-1M.nc", "torus-1M.stl", "mixed-10M.nc", "torus-10M.stl") if pattern in n]
switches = ["GeometricModelUseDisplayListPoint", "GeometricModelUseDisplayListLine",
            "GeometricModelUseDisplayListFace", "ToolPathUseDisplayListPoint", "ToolPathUseDisplayListLine"]

def environment(lists, pieces=None):
    home = tempfile.mkdtemp(dir=work)
    config = os.path.join(home, ".config")
    if not lists:
        os.makedirs(os.path.join(config, "Quelm ORSTAVEN"))
        with open(os.path.join(config, "Quelm ORSTAVEN", "Vesk Nc Viewer.conf"), "w") as f:
            f.write("[ManagerRenderingObject]\n" + "".join(s + "=0\n" for s in switches))
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, VESK_TIMING_REPORT="1")
    if pieces:
        env["VESK_PIECE_VERTICES"] = pieces
    return env

def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout

def status_mib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return 0.0

def load_average():
    return " ".join(open("/proc/loadavg").read().split()[0:3])

class Viewer:
    """The viewer showing one input, from its first frame on."""

    def __init__(self, name, env):
        self.name = name
        self.process = subprocess.Popen([viewer, os.path.join(data, name)], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        while self.next_line(900) != ["frame", "shown"]:
            pass
        line = self.next_line(60)
        if len(line) < 3:
            sys.exit(f"no timing of the first frame of {name}")
        self.first, self.shown = float(line[1]), float(line[2])

    def read(self):
        for line in self.process.stderr:
            self.lines.put(line.split())
        self.lines.put(None)

    def next_line(self, timeout):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            return []
        if line is None:
            sys.exit(f"the viewer ended while showing {self.name}")
        return line

    def focus(self):
        window = xdotool("search", "--pid", str(self.process.pid), "--onlyvisible", "--name", ".").split()[-1]
        geometry = dict(item.split("=") for item in xdotool("getwindowgeometry", "--shell", window).split())
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        # A left click in the view gives it the keys (a click without a drag turns nothing).
        xdotool("mousemove", "--window", window, str(int(width * 0.65)), str(height // 2), "click", "1")

    def wait_for(self, word, timeout=900):
        while (line := self.next_line(timeout)) and line[0] != word:
            pass
        if not line:
            sys.exit(f"no '{word}' from the viewer showing {self.name}")
        return line

    def later_frames(self, count):
        """Paint times of `count` frames, each made by an arrow key."""
        later = []
        for _ in range(count):
            xdotool("key", "Right")
            later.append(float(self.wait_for("frame")[1]))
            time.sleep(0.3)
        return later

    def status(self, field):
        return status_mib(self.process.pid, field)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

def run(name, lists):
    view = Viewer(name, environment(lists))
    view.focus()
    frames, waits, sent, compiled = [], [], None, None
    start = time.monotonic()
    while lists and (compiled is None or sent is not None):
        now = time.monotonic()
        if now - start > 1800:
            sys.exit(f"the lists of {name} were not compiled within 30 minutes")
        if sent is None and compiled is None and now - start > len(waits) + 1:
            xdotool("key", "Right")
            sent = now
        line = view.next_line(0.1)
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
            compiled = float(line[1]) - view.shown
    # Without lists nothing compiles: the keys give its frames.
    while len(waits) < 3:
        sent = time.monotonic()
        xdotool("key", "Right")
        waits.append(float(view.wait_for("key")[1]) - sent)
        frames.append(float(view.wait_for("frame")[1]))
    later = view.later_frames(3)
    peak = view.status("VmHWM")
    view.close()
    if os.environ.get("VESK_FRAMES_LIST"):
        print(f"{name} lists {'on' if lists else 'off'}: " + " ".join(f"{t:.3f}" for t in frames), file=sys.stderr)
    return dict(first=view.first, frames=len(frames), longest=max(frames, default=0.0), span=compiled or 0.0,
                wait=max(waits, default=float("nan")), later=statistics.median(later), peak=peak)

def settled(name, pieces):
    """Resident size and later frame once every piece is compiled, left alone until then."""
    view = Viewer(name, environment(True, pieces))
    view.wait_for("compiled", 1800)
    time.sleep(3.0)
    resident = view.status("VmRSS")
    view.focus()
    time.sleep(1.0)
    later = min(view.later_frames(5))
    view.close()
    return dict(resident=resident, later=later)

def spread(values):
    return f"{statistics.median(values):.3f} ({min(values):.3f}-{max(values):.3f})"

def against_one_list(name):
    one, cut = [], []
    for pair in range(pairs):
        with open(lock or os.devnull) as held:
            if lock:
                fcntl.flock(held, fcntl.LOCK_EX)
            order = ("max", None) if pair % 2 == 0 else (None, "max")
            runs = {size: settled(name, size) for size in order}
        one.append(runs["max"])
        cut.append(runs[None])
        print(f"  {name} pair {pair + 1}: one list {runs['max']['later']:.3f} s {runs['max']['resident']:.0f} MiB, "
              f"pieces {runs[None]['later']:.3f} s {runs[None]['resident']:.0f} MiB (load {load_average()})",
              file=sys.stderr, flush=True)
    later = [c["later"] / o["later"] for o, c in zip(one, cut)]
    resident = [c["resident"] / o["resident"] for o, c in zip(one, cut)]
    met = "yes" if statistics.median(later) <= 1.05 and statistics.median(resident) <= 1.05 else "no"
    print(f"{name:14} {pairs:5d} {statistics.median(o['later'] for o in one):9.3f} "
          f"{statistics.median(c['later'] for c in cut):9.3f} {spread(later):>21} "
          f"{statistics.median(o['resident'] for o in one):9.0f} {statistics.median(c['resident'] for c in cut):9.0f} "
          f"{spread(resident):>21} {met:>4}", flush=True)

if pairs > 0:
    print(f"{'input':14} {'pairs':>5} {'one_s':>9} {'pieces_s':>9} {'later_vs_one_list':>21} "
          f"{'one_MiB':>9} {'piece_MiB':>9} {'resident_vs_one_list':>21} {'met':>4}", flush=True)
    for name in inputs:
        against_one_list(name)
else:
    print(f"{'input':14} {'lists':5} {'first_s':>8} {'frames':>6} {'longest_s':>9} {'span_s':>7} "
          f"{'key_wait_s':>10} {'later_s':>8} {'peak_MiB':>8} {'met':>4}", flush=True)
    for name in inputs:
        arrays = run(name, False)
        for lists, r in ((False, arrays), (True, run(name, True))):
            met = "" if not lists else ("yes" if r["longest"] <= arrays["later"] + 0.25 else "no")
            print(f"{name:14} {'on' if lists else 'off':5} {r['first']:8.3f} {r['frames']:6d} {r['longest']:9.3f} "
                  f"{r['span']:7.1f} {r['wait']:10.3f} {r['later']:8.3f} {r['peak']:8.0f} {met:>4}", flush=True)
print(f"load average: {load_average()}")
EOF
