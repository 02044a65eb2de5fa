#!/usr/bin/env bash
# Picks on large scenes in the real viewer, as a user makes them: for the
# closed torus of 1M and 10M triangles and the mixed NC program of 1M and 10M
# lines (the inputs of bench/peers.sh), the viewer opens the file, the
# element-property dialog (要素特性) is opened from the menu with its face
# mode (torus) or line mode (program), and the view is right-clicked on the
# object: once to start (the first pick builds the block boxes), then PICKS
# times, each pick followed by a second click on the same place that takes it
# back (the report empties), so that every timed pick writes a report (when
# the click offers several candidates, the middle button takes the one shown,
# which writes the report); then the Right arrow turns the view once.
#
# "on screen" is timed from outside the viewer: the click is sent through
# XTEST and, from the button's release on, a small rectangle of the report's
# text (or, when the click offers candidates, of the decision dialog) is
# read back with XGetImage every millisecond or so until it shows the report
# (the dialog); the median of the PICKS picks, their spread, and the probe's
# mean period (its resolution). Before each click the viewer is let go idle
# (it says nothing for longer than 1.5 times its longest paint since the
# load: a 10M scene's frames take seconds and give no sign while they paint)
# and the rectangle must not show an answer yet. "frame" is the view's next
# frame after the click (its swap, by the viewer's own timing, from the
# release), and "before the frame" counts the picks whose answer was on
# screen before that swap. The picks are timed twice: with the view holding
# the keyboard focus (the click before gave it), and "from the dialog", with
# the element-property dialog made the active window before each click (the
# user has just chosen its mode or answered the decision dialog), so that
# the click activates the main window and gives the view the focus. The
# viewer's own timing (VESK_TIMING_REPORT) also gives "pick": the right
# button's release to the end of its handling (the report's text in the
# dialog, or the candidates offered), and "later frame": the Right arrow to
# its frame on screen. Resident size (VmRSS) is read after the first timed
# pick and after the last, each once the repaints after it are done: the
# growth per pick is their difference over PICKS - 1. Under Xvfb, Mesa
# llvmpipe with LP_NUM_THREADS=4; each run gets a fresh settings folder.
# Never part of the test run.
#
#   bench/pick.sh [--picks N] [--only PATTERN] [BUILD_DIR]   (a Release build; N = 20)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
picks=20
only=""
while (($#)); do
  case "$1" in
    --picks) picks="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,38p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/generate-input.sh"
require "$build/bin/VeskNcViewer" "$build/bench/vesk_nc_generate" "$build/bin/vesk_torus_generate"
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/install-bench-deps.sh)" >&2; exit 1; }

generate_scenes mixed-1M.nc mixed-10M.nc torus-1M.stl torus-10M.stl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" python3 - "$build/bin/VeskNcViewer" "$dir" "$work" \
  "$picks" "$only" <<'EOF'
import ctypes, os, queue, statistics, subprocess, sys, tempfile, threading, time

viewer, inputs, work, picks, only = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
# The torus: major radius 40, tube 12.5, fitted to the view by its box diagonal.
TORUS_DIAGONAL = (2 * 105.0 ** 2 + 25.0 ** 2) ** 0.5

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)

def xdotool_out(*args, timeout=60):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True, timeout=timeout).stdout

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

# The screen as another X client sees it: the pixels of a rectangle of the
# root window, and buttons pressed through XTEST.
class Screen:
    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the X display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    # The bytes of rectangle (x, y, w, h) of the screen.
    def grab(self, rect):
        x, y, w, h = rect
        image = self.x11.XGetImage(self.display, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            sys.exit(f"XGetImage failed for {rect}")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
        self.x11.XDestroyImage(image)
        return data

    # Presses and releases `button` at (x, y); the monotonic times at which
    # the press and the release were sent.
    def click(self, x, y, button):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        pressed = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
        self.x11.XFlush(self.display)
        released = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XFlush(self.display)
        return pressed, released

    # Seconds from `since` until `shown(pixels of rect)` holds, and the
    # probe's mean period; `what` names the wait in a failure.
    def wait_for(self, rect, shown, since, timeout, what):
        polls = 0
        while True:
            pixels = self.grab(rect)
            now = time.monotonic()
            polls += 1
            if shown(pixels):
                return now - since, (now - since) / polls
            if now - since > timeout:
                sys.exit(f"{what} within {timeout} s in {rect}")
            time.sleep(0.0005)

# Where an answer to a pick shows: a rectangle of the screen, its look
# `look`, and whether the answer is that look (the decision dialog shown) or
# any other (the report's text, the look being the emptied report).
class Probe:
    def __init__(self, rect, look, answer_is_look):
        self.rect, self.look, self.answer_is_look = rect, look, answer_is_look

    def answered(self, pixels):
        return (pixels == self.look) == self.answer_is_look

    # Waits until the answer is not on screen: a repaint that takes the last
    # answer away may still be queued behind a frame.
    def clear(self, screen, timeout):
        screen.wait_for(self.rect, lambda pixels: not self.answered(pixels), time.monotonic(), timeout,
                        "the last answer stayed on screen")

    # Seconds from `since` until the answer is on screen, and the period.
    def seen(self, screen, since, timeout):
        return screen.wait_for(self.rect, self.answered, since, timeout, "no answer came on screen")

# The window (x, y, w, h) of X window `window`.
def geometry(window):
    values = dict(line.split("=") for line in xdotool_out("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

# The smallest rectangle of `rect` around the pixels in which `a` and `b`
# (images of it) differ, at most `w` x `h` from its top left corner.
def changed_part(rect, a, b, w, h):
    x0, y0, width, height = rect
    line = len(a) // height
    rows = [r for r in range(height) if a[r * line:(r + 1) * line] != b[r * line:(r + 1) * line]]
    if not rows:
        sys.exit("the report did not change the dialog")
    step = line // width
    columns = [c for c in range(width) for r in rows[:h]
               if a[r * line + c * step:r * line + (c + 1) * step] != b[r * line + c * step:r * line + (c + 1) * step]]
    left = min(columns)
    return x0 + left, y0 + rows[0], min(w, width - left), min(h, height - rows[0])

class Viewer:
    def __init__(self, path):
        home = tempfile.mkdtemp(dir=work)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), VESK_TIMING_REPORT="1")
        self.process = subprocess.Popen([viewer, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        self.view = None
        self.step = "the first frame"  # named in a failure
        # The longest paint since the scene was loaded, None before: the
        # quiet that shows the viewer idle has to outlast a paint.
        self.longest_paint = None
        self.load_quiet = 1.0

    def read(self):
        for line in self.process.stderr:
            self.lines.put(line.split())

    # Keeps what a line says of the view's place and of paint times.
    def note(self, words):
        if words and words[0] == "view":
            self.view = [int(v) for v in words[1:5]]
        elif len(words) == 4 and words[0] == "frame" and self.longest_paint is not None:
            self.longest_paint = max(self.longest_paint, float(words[1]))

    # The words of the next timing line within `timeout` seconds.
    def next_word(self, timeout):
        end = time.monotonic() + timeout
        while True:
            try:
                words = self.lines.get(timeout=max(0.0, end - time.monotonic()))
            except queue.Empty:
                sys.exit(f"the viewer said nothing within {timeout} s (waiting for {self.step})")
            self.note(words)
            if words and words[0] != "view":
                return words

    # The seconds since the last input of the next line whose first word is
    # `word` (the last figure of the line).
    def wait(self, word, timeout):
        while True:
            words = self.next_word(timeout)
            if words[0] == word:
                return float(words[-1])

    # The quiet that shows the viewer idle: longer than any paint seen since
    # the load, and the load's own quiet until one has been seen.
    def quiet(self):
        if not self.longest_paint:
            return self.load_quiet
        return max(1.0, 1.5 * self.longest_paint + 0.5)

    # Waits until the viewer has said nothing for `quiet` seconds (the
    # quiet above when None).
    def settle(self, timeout, quiet=None):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                self.note(self.lines.get(timeout=quiet or self.quiet()))
            except queue.Empty:
                return
        sys.exit(f"frames never settled (after {self.step})")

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
    v.load_quiet = quiet
    while v.next_word(load_timeout) != ["frame", "shown"]:
        pass
    v.settle(load_timeout)
    v.longest_paint = 0.0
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
    v.settle(load_timeout, quiet)
    report_rect = geometry(dialog)
    screen = Screen()

    # Right-clicks at `at`; with `probe` (a Probe), also times the answer's
    # coming on screen. When the click offers candidates, the middle button
    # takes the one shown; with `report` (a Probe), that report's coming on
    # screen is timed too. Returns the viewer's own pick time, the seconds
    # from the release to the view's next frame, whether the right button
    # wrote the report, and the probes' (seconds, period) or None.
    def click(probe=None, report=None, before_middle=lambda: None):
        if probe:
            probe.clear(screen, load_timeout)
        v.step = "a pick's handling and frame"
        _, released = screen.click(at[0], at[1], 3)
        seen = probe.seen(screen, released, load_timeout) if probe else None
        reported, handled, frame = False, None, None
        while handled is None or frame is None:
            word = v.next_word(load_timeout)
            if word[0] == "report":
                reported = True
            elif word[0] == "handled" and handled is None:
                handled = float(word[1])
            elif word[0] == "frame" and len(word) == 4 and frame is None:
                # Its swap on the monotonic clock: a frame drawn before the
                # viewer handles the release counts from the release too.
                frame = float(word[2]) - released
        taken = None
        if not reported:
            before_middle()
            v.settle(load_timeout)
            if report:
                report.clear(screen, load_timeout)
            v.step = "the report after the middle button"
            pressed, _ = screen.click(at[0], at[1], 2)  # the press takes the candidate
            taken = report.seen(screen, pressed, load_timeout) if report else None
            v.wait("report", load_timeout)
        v.settle(load_timeout)
        return handled, frame, reported, seen, taken

    # The first pick builds the block boxes, and shows where to look: the
    # part of the report that its text changed (as it looks emptied once
    # the pick is taken back), and the decision dialog as it looks when shown.
    dialog_before = screen.grab(report_rect)
    decision = []
    def find_decision():
        window = xdotool_out("search", "--sync", "--onlyvisible", "--name", "ピックオブジェクト決定",
                             timeout=load_timeout).split()[0]
        v.settle(load_timeout)  # painted
        dx, dy, dw, dh = geometry(window)
        rect = (dx + dw // 4, dy + dh // 4, dw // 2, dh // 2)
        decision.append((rect, screen.grab(rect)))
    first, _, reported, _, _ = click(before_middle=find_decision)
    part = changed_part(report_rect, dialog_before, screen.grab(report_rect), 160, 14)
    click()  # takes the first pick back
    report = Probe(part, screen.grab(part), answer_is_look=False)
    if reported:
        probe, what = report, "report"
    else:
        rect, look = decision[0]
        probe, what = Probe(rect, look, answer_is_look=True), "choice"
    times, frames, seen, taken, rss = [], [], [], [], []
    for i in range(picks):
        handled, frame, _, on_screen, report_shown = click(probe, report)
        times.append(handled)
        frames.append(frame)
        seen.append(on_screen)
        if report_shown:
            taken.append(report_shown)
        rss.append(v.rss_mib())
        click()  # takes it back: the next pick writes the report again
    # The dialog active before each click; its activation repaints the view,
    # which is let go idle again.
    from_dialog = []
    for i in range(picks):
        xdotool("windowfocus", "--sync", dialog)
        v.settle(load_timeout)
        _, frame, _, on_screen, _ = click(probe, report)
        from_dialog.append((on_screen, frame))
        click()
    xdotool("windowfocus", "--sync", main)
    xdotool("key", "Right")
    v.step = "the frame after the Right arrow"
    later = v.wait("frame", load_timeout)
    v.close()
    growth = (rss[-1] - rss[0]) / (picks - 1) if picks > 1 else 0.0
    def timed(results):
        values = [seconds for seconds, _ in results]
        period = 1000 * statistics.mean(p for _, p in results)
        return (f"median {statistics.median(values):6.3f} s ({min(values):.3f}-{max(values):.3f}, "
                f"probe every {period:.1f} ms)")
    # How many of the answers (seconds, period) were on screen before the
    # view's next frame.
    def before_frame(answers, frames):
        return f"{sum(a < f for (a, _), f in zip(answers, frames))} of {len(frames)} before the frame"
    dialog_seen = [on_screen for on_screen, _ in from_dialog]
    dialog_frames = [frame for _, frame in from_dialog]
    print(f"{name:10} pick first {first:6.3f} s, median {statistics.median(times):6.3f} s; "
          f"{what} on screen {timed(seen)}, {before_frame(seen, frames)}; "
          + (f"report after the middle button {timed(taken)}; " if taken else "")
          + f"frame after the pick median {statistics.median(frames):6.3f} s; later frame {later:6.3f} s; "
          f"RSS after the first pick {rss[0]:7.1f} MiB, growth per pick {growth:5.1f} MiB; "
          f"from the dialog: {what} on screen {timed(dialog_seen)}, {before_frame(dialog_seen, dialog_frames)}, "
          f"frame after the pick median {statistics.median(dialog_frames):6.3f} s", flush=True)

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
