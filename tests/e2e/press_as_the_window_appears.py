#!/usr/bin/env python3
"""A press the moment the game's window appears reaches the hand: the game is started on level 1
in a real window under Xvfb, and as soon as the window is there (the game may still be loading,
so the press waits in the window's queue together with the window's first focus and the moves
that follow it) real X pointer events press on the hand and drag it to the goal, once, without
a second try. The level must be won.

Usage: press_as_the_window_appears.py GRABLINE_BINARY CONTENT_DIR
Exits 77 (skipped) with a message when Xvfb or xdotool is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play_like_a_person import (SKIP, WAIT_LIMIT, level_layout, start_xvfb,  # noqa: E402
                                world_to_window)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary, content = sys.argv[1:]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("skipped: %s is not installed (scripts/install-deps.sh installs it)" % tool)
            return SKIP
    work = tempfile.mkdtemp(prefix="grabline-press-")
    # The window opens in the middle of the screen, where the X pointer starts: it enters the
    # window as the window appears.
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    events = os.path.join(work, "events.jsonl")
    log = open(os.path.join(work, "game.log"), "w")
    game = subprocess.Popen([binary, "--scene", "Level01", "--prefs", os.path.join(work, "prefs.sqlite"),
                             "--events-out", events, "--ads", "nofill"], env=env, stdout=log,
                            stderr=subprocess.STDOUT)

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=WAIT_LIMIT)

    def names():
        if not os.path.exists(events):
            return []
        with open(events) as f:
            return [json.loads(line)["name"] for line in f if line.strip()]

    try:
        window, deadline = None, time.monotonic() + WAIT_LIMIT
        while window is None and time.monotonic() < deadline and game.poll() is None:
            found = xdotool("search", "--onlyvisible", "--pid", str(game.pid)).stdout.split()
            window = found[0] if found else None
        if window is None:
            log.flush()
            with open(log.name) as f:
                output = f.read()
            print("FAIL: the game's window never appeared (the game %s)\ngame output:\n%s"
                  % ("exited with %s" % game.returncode if game.poll() is not None
                     else "still runs", output[-2000:]))
            return 1
        hand, goal = level_layout(content, 1)
        x0, y0 = world_to_window(*hand[:2])
        x1, y1 = world_to_window(*goal[:2])
        xdotool("mousemove", "--window", window, str(x0), str(y0), "mousedown", "1")
        for i in range(1, 31):
            xdotool("mousemove", "--window", window, str(round(x0 + (x1 - x0) * i / 30)),
                    str(round(y0 + (y1 - y0) * i / 30)))
            time.sleep(0.016)  # the finger's pace
        deadline = time.monotonic() + WAIT_LIMIT
        while "level_completed_1" not in names() and time.monotonic() < deadline and game.poll() is None:
            time.sleep(0.05)  # polling interval, not a wait on the game
        xdotool("mouseup", "1")
        if "level_completed_1" not in names():
            log.flush()
            with open(log.name) as f:
                output = f.read()
            print("FAIL: the press as the window appeared did not drag the hand to the goal; "
                  "events: %s\ngame output:\n%s" % (names(), output[-2000:]))
            return 1
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        xvfb.terminate()
        xvfb.wait()
        log.close()
        shutil.rmtree(work, ignore_errors=True)
    print("passed: the first press reached the hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
