#!/usr/bin/env bash
# Picks on large scenes in the real viewer, as a user makes them: for the
# closed torus of 1M and 10M triangles and the mixed NC program of 1M and 10M
# lines (the inputs of bench/peers.sh), the viewer opens the file, the
# element-property dialog (要素特性) is opened from the menu with its face
# mode (torus) or line mode (program), and the view is right-clicked on the
# object, PICKS times (when the click offers several candidates, the middle
# button takes the one shown, which writes the report); then the Right arrow
# turns the view once.
#
# Timed by the viewer itself (VESK_TIMING_REPORT) from the button release or
# key press: "pick" is the right button's release to the end of its handling
# (the report's text in the dialog, or the candidates offered; the repaint
# after it is a later frame), "later frame" the Right arrow to its frame on
# screen. Resident size (VmRSS) is read after the first pick and after the
# last, each once the repaints after it are done: the growth per pick is
# their difference over PICKS - 1. Under Xvfb, Mesa llvmpipe with
# LP_NUM_THREADS=4, input by xdotool; each run gets a fresh settings folder.
# Never part of the test run.
#
#   bench/pick.sh [--picks N] [--only PATTERN] [BUILD_DIR]   (a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
picks=5
only=""
while (($#)); do
  case "$1" in
    --picks) picks="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
dir="${VESK_PEERS_DIR:-/tmp/vesk-peers}"
mkdir -p "$dir"
for tool in bin/VeskNcViewer bench/vesk_nc_generate bin/vesk_torus_generate; do
  [[ -x "$build/$tool" ]] || { echo "missing $build/$tool: build it first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/install-bench-deps.sh)" >&2; exit 1; }

source "$here/generate-input.sh"
generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl torus-10M.stl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$build/bin/VeskNcViewer" "$dir" "$work" \
  "$picks" "$only" <<'EOF'
import os, queue, subprocess, sys, tempfile, threading, time

viewer, inputs, work, picks, only = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
# The torus: major radius 40, tube 12.5, fitted to the view by its box diagonal.
TORUS_DIAGONAL = (2 * 105.0 ** 2 + 25.0 ** 2) ** 0.5

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)

class Viewer:
    def __init__(self, path):
        home = tempfile.mkdtemp(dir=work)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), VESK_TIMING_REPORT="1")
        self.process = subprocess.Popen([viewer, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.view = None

    def read(self):
        for line in self.process.stderr:
            self.lines.put(line.split())

    # The words of the next timing line within `timeout` seconds.
    def next_word(self, timeout):
        end = time.monotonic() + timeout
        while True:
            try:
                words = self.lines.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                sys.exit(f"the viewer said nothing within {timeout} s")
            if words and words[0] == "view":
                self.view = [int(v) for v in words[1:5]]
            elif words:
                return words

    # The seconds since the last input of the next line whose first word is
    # `word` (the last figure of the line).
    def wait(self, word, timeout):
        while True:
            words = self.next_word(timeout)
            if words[0] == word:
                return float(words[-1])

    # Waits until no frame has come for `quiet` seconds.
    def settle(self, quiet, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                words = self.lines.get(timeout=quiet)
                if words and words[0] == "view":
                    self.view = [int(v) for v in words[1:5]]
            except queue.Empty:
                return
        sys.exit("frames never settled")

    def rss_mib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

def run(name, path, torus, load_timeout, quiet):
    v = Viewer(path)
    while v.next_word(load_timeout) != ["frame", "shown"]:
        pass
    v.settle(quiet, load_timeout)
    x, y, w, h = v.view
    if torus:
        rate = min(w, h) / TORUS_DIAGONAL
        rate = int(rate) if rate > 1 else rate
        at = (x + w // 2 + round(40 * rate), y + h // 2)  # on the tube, seen from above
    else:
        # Off the program's dense middle, where a pick's hits overflow the
        # selection buffer (no pick at all), among its arcs.
        at = (x + w // 2 + round(0.237 * w), y + h // 2 + round(0.072 * h))
    main = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(v.process.pid)], check=True,
                          capture_output=True, text=True, timeout=load_timeout).stdout.split()[0]
    # 解析 > 要素特性 (the first of the menu's two P items), moved off the view,
    # then its face or line mode.
    xdotool("windowfocus", "--sync", main)
    xdotool("key", "--delay", "300", "alt+a", "p", "Return")
    dialog = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "要素特性"], check=True,
                            capture_output=True, text=True, timeout=load_timeout).stdout.split()[0]
    xdotool("windowmove", "--sync", dialog, str(x + w + 20), str(y + h // 2))
    xdotool("windowfocus", "--sync", dialog)
    xdotool("key", "--delay", "300", *(["Down", "Down"] if torus else ["Down"]))
    time.sleep(0.5)
    v.settle(1.0, load_timeout)
    times, rss = [], []
    for i in range(picks):
        xdotool("mousemove", str(at[0]), str(at[1]), "click", "3")
        reported = False
        while True:
            word = v.next_word(load_timeout)
            if word[0] == "report":
                reported = True
            elif word[0] == "handled":
                times.append(float(word[1]))
                break
        if not reported:  # several candidates: the middle button takes the one shown
            xdotool("click", "2")
            v.wait("report", load_timeout)
        v.settle(1.0, load_timeout)
        rss.append(v.rss_mib())
    xdotool("windowfocus", "--sync", main)
    xdotool("key", "Right")
    frame = v.wait("frame", load_timeout)
    v.close()
    growth = (rss[-1] - rss[0]) / (picks - 1) if picks > 1 else 0.0
    print(f"{name:10} pick first {times[0]:7.3f} s  median {sorted(times)[len(times) // 2]:7.3f} s  "
          f"later frame {frame:7.3f} s  RSS after the first pick {rss[0]:8.1f} MiB, "
          f"growth per pick {growth:6.1f} MiB", flush=True)

# The frame that compiles a 10M scene's lists keeps the view silent for
# seconds: the wait for the frames to settle is longer there.
for name, file, torus, timeout, quiet in [("torus-1M", "torus-1M.stl", True, 120, 3.0),
                                          ("torus-10M", "torus-10M.stl", True, 600, 15.0),
                                          ("nc-1M", "mixed-1M.nc", False, 120, 3.0),
                                          ("nc-10M", "mixed-10M.nc", False, 900, 15.0)]:
    if only and only not in name:
        continue
    run(name, os.path.join(inputs, file), torus, timeout, quiet)
print(f"load average: {open('/proc/loadavg').read().split()[0:3]}")
EOF
