#!/usr/bin/env python3
"""The whole game played as a person plays it: in a real window under Xvfb, with real X pointer
and key events from xdotool. First start, privacy notice, level 1 won by a drag, Next, a loss on
a hazard in level 2, Home, the grid, the menu, the settings toggles, and a restart that must keep
them. Every wait is on something the game shows (pixels of the window) or writes (its analytics
events); screenshots are kept in the folder given as the second argument.

Usage: play_like_a_person.py GRABLINE_BINARY SCREENSHOT_DIR CONTENT_DIR
Exits 77 (skipped) with a message when Xvfb or xdotool is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT_LIMIT = 60.0  # seconds: generous, for a loaded two-core machine
WINDOW_W, WINDOW_H = 540, 960
PX_PER_UNIT = WINDOW_H / (2 * 8.888889)  # the level camera's visible height is 17.8 units


CURRENT = None  # the game being played, for the failure report


def fail(message):
    print("FAIL: " + message, flush=True)
    if CURRENT:
        print("events so far: %s" % CURRENT.event_names())
        if not CURRENT.log.closed:
            CURRENT.log.flush()
        with open(CURRENT.log.name) as f:
            print("game output (last lines):\n" + "".join(f.readlines()[-20:]))
        if CURRENT.window and CURRENT.proc and CURRENT.proc.poll() is None:
            CURRENT.screenshot("at_failure")
        print("screenshots: " + CURRENT.shots)
    sys.exit(1)


def canvas_to_window(x, y, top=False):
    """Canvas units (1080 x 1920, centred; or from the top edge) to window pixels (y down)."""
    cy = 960 + y if top else y
    return round(WINDOW_W / 2 + x / 2), round(WINDOW_H / 2 - cy / 2)


def world_to_window(x, y):
    return round(WINDOW_W / 2 + x * PX_PER_UNIT), round(WINDOW_H / 2 - y * PX_PER_UNIT)


class Game:
    def __init__(self, binary, display, work, shots):
        self.binary, self.display, self.work, self.shots = binary, display, work, shots
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.events = os.path.join(work, "events.jsonl")
        self.prefs = os.path.join(work, "prefs.sqlite")
        self.proc = None
        self.window = None
        self.shot_count = 0

    def start(self, run):
        self.state = os.path.join(self.work, "state%d.json" % run)
        # A display that another program on a shared machine is starting or closing at the same
        # moment can refuse the first connection; the game says so and ends, and is started again.
        for attempt in range(3):
            self.log = open(os.path.join(self.work, "game%d.log" % run), "w")
            # No ad fills: a bottom banner would lift the screens away from the taps planned
            # here on the whole screen (the ads are played by tests/app/ads_command_line_test).
            self.proc = subprocess.Popen(
                [self.binary, "--prefs", self.prefs, "--events-out", self.events, "--state-out",
                 self.state, "--ads", "nofill"], env=self.env, stdout=self.log,
                stderr=subprocess.STDOUT)
            self.window = None
            deadline = time.monotonic() + WAIT_LIMIT
            while time.monotonic() < deadline and self.proc.poll() is None:
                if self.find_window():
                    return
                time.sleep(0.05)
            self.log.close()
            with open(self.log.name) as f:
                output = f.read()
            if self.proc.poll() is None or "cannot reach the display" not in output:
                break
            print("the display refused the game (attempt %d): %s" % (attempt + 1, output.strip()))
        fail("the game's window never appeared")

    def find_window(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                           env=self.env, capture_output=True, text=True, timeout=WAIT_LIMIT)
        ids = r.stdout.split()
        self.window = ids[0] if r.returncode == 0 and ids else None
        return self.window is not None

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                           timeout=WAIT_LIMIT)
        if r.returncode != 0:
            fail("xdotool %s: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    # ---- what the game writes and shows ----
    def event_names(self):
        if not os.path.exists(self.events):
            return []
        with open(self.events) as f:
            return [json.loads(line)["name"] for line in f if line.strip()]

    def wait_for(self, what, done, act=None):
        """Waits until done() holds; act() (a tap, say) is repeated while waiting."""
        deadline = time.monotonic() + WAIT_LIMIT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                fail("the game ended while waiting for " + what)
            if done():
                return
            if act:
                act()
            time.sleep(0.05)  # polling interval, not a wait on the game
        fail("timed out waiting for " + what)

    def wait_event(self, name, act=None):
        self.wait_for("the event " + name, lambda: name in self.event_names(), act)

    def capture(self):
        """The window as rows of (r, g, b)."""
        r = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "ppm:-"],
                           env=self.env, capture_output=True, timeout=WAIT_LIMIT)
        data = r.stdout
        if r.returncode != 0 or not data.startswith(b"P6"):
            return None
        fields, pos = [], 2
        while len(fields) < 3:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(int(data[pos:end]))
            pos = end
        w, h = fields[0], fields[1]
        pixels = data[pos + 1:]
        return w, h, pixels

    def pixel(self, image, x, y):
        w, h, pixels = image
        i = 3 * (y * w + x)
        return tuple(pixels[i:i + 3])

    def shows(self, x, y, colour, tolerance=40):
        image = self.capture()
        if not image:
            return False
        return all(abs(a - b) <= tolerance for a, b in zip(self.pixel(image, x, y), colour))

    def find_in(self, image, colour, centre, radius, tolerance=30):
        """A pixel within `radius` of `centre` that shows `colour` (x, y), or None."""
        if not image:
            return None
        w, h, _ = image
        cx, cy = centre
        for y in range(max(0, cy - radius), min(h, cy + radius + 1), 2):
            for x in range(max(0, cx - radius), min(w, cx + radius + 1), 2):
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(image, x, y), colour)):
                    return x, y
        return None

    def finds(self, colour, centre, radius, tolerance=30):
        return self.find_in(self.capture(), colour, centre, radius, tolerance)

    def screenshot(self, name):
        self.shot_count += 1
        path = os.path.join(self.shots, "%02d_%s.png" % (self.shot_count, name))
        subprocess.run(["import", "-silent", "-window", self.window, path], env=self.env,
                       timeout=WAIT_LIMIT, check=False)
        return path

    # ---- a person's hands ----
    def tap(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def drag(self, points, steps_per_leg=12, hold_until=None, release=True):
        """Press on the first point, move in small steps through the others, and release, once
        hold_until() holds when it is given: the finger stays down until the hand has got there.
        A press the game did not take (the hand still sits where it was) is tried again, as a
        person would."""
        x0, y0 = points[0]
        for attempt in range(20):
            before = self.capture()
            self.xdotool("mousemove", "--window", self.window, str(x0), str(y0), "mousedown", "1")
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                for i in range(1, steps_per_leg + 1):
                    t = i / steps_per_leg
                    self.xdotool("mousemove", "--window", self.window,
                                 str(round(ax + (bx - ax) * t)), str(round(ay + (by - ay) * t)))
                    time.sleep(0.016)  # the finger's pace: about a step per frame
            after = self.capture()
            if before and after and self.pixel(before, x0, y0) != self.pixel(after, x0, y0):
                break
            self.xdotool("mouseup", "1")
        else:
            fail("the hand never followed a drag from %s" % (points[0],))
        if hold_until:
            self.wait_for("the end of the drag", hold_until)
        if release:
            self.xdotool("mouseup", "1")

    def drag_on(self, points, steps_per_leg=12, hold_until=None):
        """Goes on with a drag whose press is still held: moves through `points`, and waits for
        hold_until() if given. The finger stays down."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            for i in range(1, steps_per_leg + 1):
                t = i / steps_per_leg
                self.xdotool("mousemove", "--window", self.window, str(round(ax + (bx - ax) * t)),
                             str(round(ay + (by - ay) * t)))
                time.sleep(0.016)  # the finger's pace
        if hold_until:
            self.wait_for("the hand to follow", hold_until)

    def key(self, name):
        self.xdotool("key", "--window", self.window, name)

    def wait_exit(self):
        try:
            code = self.proc.wait(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            fail("the game did not end after Quit")
        self.log.close()
        if code != 0:
            fail("the game ended with %d" % code)
        with open(self.state) as f:
            return json.load(f)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def level_layout(content, n):
    with open(os.path.join(content, "scenes", "levels", "level%02d.json" % n)) as f:
        scene = json.load(f)
    hand = scene["objects"][0]["overrides"]["Gameplay/Hand"]["transform"]["position"]
    goal = next(o for o in scene["objects"] if o.get("name") == "Goal")["transform"]["position"]
    return hand, goal


def start_xvfb():
    """A virtual screen of our own on a free display, ready when this returns."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 64).decode().strip()
    os.close(read_fd)
    return xvfb, display


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    binary, shots, content = sys.argv[1:]
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            print("skipped: %s is not installed (scripts/install-deps.sh installs it)" % tool)
            return SKIP
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    work = tempfile.mkdtemp(prefix="grabline-e2e-")
    xvfb, display = start_xvfb()
    global CURRENT
    game = CURRENT = Game(binary, display, work, shots)
    try:
        play(game, content)
    finally:
        game.stop()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("passed; screenshots in " + shots)
    return 0


def play(game, content):
    game.start(1)
    # First start: the privacy notice, then Accept.
    accept = canvas_to_window(215, -370)
    accept_face = canvas_to_window(215 - 130, -370 - 30)
    game.wait_for("the privacy notice", lambda: game.shows(*accept_face, hex_colour("#48bb78"), 40))
    game.screenshot("privacy_notice")
    game.wait_for("the notice to go", lambda: not game.shows(*accept_face, hex_colour("#48bb78"), 40),
                  lambda: game.tap(*accept))
    # With the notice accepted the loading bar may open the menu; Play starts level 1 there.
    play_button = canvas_to_window(-230, -240)
    game.wait_for("level 1 or the menu",
                  lambda: {"level_started_1", "main_menu_screen"} & set(game.event_names()))
    if "level_started_1" not in game.event_names():
        game.wait_event("level_started_1", lambda: game.tap(*play_button))

    # Level 1, won by a drag from the hand to the goal.
    hand, goal = level_layout(content, 1)
    game.screenshot("level1")
    game.drag([world_to_window(*hand[:2]), world_to_window(*goal[:2])],
              hold_until=lambda: "level_completed_1" in game.event_names())
    next_button = canvas_to_window(0, 40)
    next_face = canvas_to_window(-210, 40)
    game.wait_for("the won panel", lambda: game.shows(*next_face, hex_colour("#48bb78"), 60))
    game.screenshot("level1_won")
    game.wait_event("level_started_2", lambda: game.tap(*next_button))

    # Level 2: the wall stops the hand, and the rope bends on the wall's end.
    skin, rope = (255, 210, 168), hex_colour("#f2c14e")
    hand2, _ = level_layout(content, 2)
    game.drag([world_to_window(*hand2[:2]), world_to_window(0, 4.5)], release=False,
              hold_until=lambda: game.finds(skin, world_to_window(0, 1.35), 14))
    image = game.capture()
    if game.find_in(image, skin, world_to_window(0, 3.6), 20):
        fail("the hand went through the wall")
    # Up past the wall's end, short of the goal: the rope from the anchor meets the wall.
    game.drag_on([world_to_window(0, 1.3), world_to_window(1.9, 1.3), world_to_window(1.5, 3.4)],
                 hold_until=lambda: game.finds(skin, world_to_window(1.5, 3.4), 14))
    game.screenshot("level2_rope_on_the_wall")
    # Past the wall's end the rope runs from its bend to the hand, not straight from the anchor.
    if not game.finds(rope, world_to_window(1.28, 2.5), 8):
        fail("the rope does not bend on the wall's end")
    if game.finds(rope, world_to_window(0.71, 1.6), 4):
        fail("the rope runs through the wall")
    game.xdotool("mouseup", "1")
    starts = game.event_names().count("level_started_2")
    restart = canvas_to_window(-430, -110, top=True)
    game.wait_for("level 2 again", lambda: game.event_names().count("level_started_2") > starts,
                  lambda: game.tap(*restart))

    # Level 2: the rope swung into the hazard loses it; the loss effect shows at once.
    with open(os.path.join(os.path.dirname(__file__), "..", "data", "e2e",
                           "lose_rope_level02.json")) as f:
        path = [e["world"] for e in json.load(f) if e.get("pointer") in ("down", "move")]
    game.drag([world_to_window(*p) for p in path[::4]] + [world_to_window(*path[-1])], 6)
    game.screenshot("level2_loss_effect")
    game.wait_event("level_failed_2")
    home = canvas_to_window(0, -150)
    game.screenshot("level2_lost_panel")
    menus = game.event_names().count("main_menu_screen")
    game.wait_for("the menu after Home",
                  lambda: game.event_names().count("main_menu_screen") > menus,
                  lambda: game.tap(*home))

    # Home opens the grid; Escape goes back to the menu's own page.
    first_level = canvas_to_window(-325, 280)
    # A bottom banner may lift the safe area a little: look near the button, not on one pixel.
    game.wait_for("the level grid", lambda: game.finds(hex_colour("#5a67d8"), first_level, 60, 40))
    game.screenshot("grid")
    game.key("Escape")
    game.wait_for("the menu", lambda: game.finds(hex_colour("#48bb78"), play_button, 60, 50))
    game.screenshot("menu")

    # Settings: sound and vibration switched, music left.
    settings = canvas_to_window(-430, -110, top=True)
    sound_tap = canvas_to_window(-430, -265, top=True)
    vibrate_tap = canvas_to_window(-430, -525, top=True)
    sound = canvas_to_window(-430 - 36, -265, top=True)  # beside the icon, on the switch's face
    vibrate = canvas_to_window(-430 - 36, -525, top=True)
    game.tap(*settings)
    on, off = hex_colour("#48bb78"), hex_colour("#718096")
    privacy = canvas_to_window(-430 - 36, -655, top=True)  # the lowest switch: last to unfold
    game.wait_for("the settings panel", lambda: game.shows(*privacy, hex_colour("#4299e1"), 30))
    sound_was_on = game.shows(*sound, on, 40)
    vibrate_was_on = game.shows(*vibrate, on, 40)
    game.tap(*sound_tap)
    game.wait_for("the sound switch", lambda: game.shows(*sound, off if sound_was_on else on, 40))
    game.tap(*vibrate_tap)
    game.wait_for("the vibration switch",
                  lambda: game.shows(*vibrate, off if vibrate_was_on else on, 40))
    game.screenshot("settings")

    # Escape closes the settings, then asks before quitting; Quit ends the game.
    quit_button = canvas_to_window(-170, 10)
    game.key("Escape")
    game.wait_for("the settings to close", lambda: not game.shows(*sound, on, 40) and not game.shows(*sound, off, 40))
    game.key("Escape")
    game.wait_for("the quit question", lambda: game.finds(hex_colour("#e53e3e"), quit_button, 60, 50))
    game.screenshot("quit_question")
    game.tap(*game.finds(hex_colour("#e53e3e"), quit_button, 60, 50))
    first = game.wait_exit()
    want = {"Sound": 0 if sound_was_on else 1, "Vibrate": 0 if vibrate_was_on else 1}
    for key, value in want.items():
        if first["prefs"].get(key) != value:
            fail("%s is %s in the store, not %s" % (key, first["prefs"].get(key), value))
    if first["prefs"].get("CurrentLevel") != 1 or first["prefs"].get("Level01") != 1:
        fail("level 1 is not stored as completed: %s" % first["prefs"])

    # A restart keeps them: the returning player lands on the menu with the same switches.
    menus_before = game.event_names().count("main_menu_screen")
    game.start(2)
    game.wait_for("the menu after the restart",
                  lambda: game.event_names().count("main_menu_screen") > menus_before)
    game.wait_for("the menu", lambda: game.finds(hex_colour("#48bb78"), play_button, 60, 50))
    game.screenshot("menu_after_restart")
    game.key("Escape")
    game.wait_for("the quit question", lambda: game.finds(hex_colour("#e53e3e"), quit_button, 60, 50))
    game.tap(*game.finds(hex_colour("#e53e3e"), quit_button, 60, 50))
    second = game.wait_exit()
    menu = second["report"]["MainMenu"]["static"]
    if menu["Sound"] != bool(want["Sound"]) or menu["Vibration"] != bool(want["Vibrate"]):
        fail("the switches did not stick across the restart: %s" % menu)


if __name__ == "__main__":
    sys.exit(main())
