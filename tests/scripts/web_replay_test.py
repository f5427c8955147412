#!/usr/bin/env python3
"""Plays stored winning drags headless in the web build (under node) and in the native program,
and requires the same final state (--state-out) and the same analytics events, byte for byte:
the web backends (the loop, scene reads and service tasks without threads, the number
conversions of the older libc++) must not change what the game does.

    web_replay_test.py SOURCE_DIR NATIVE_GRABLINE PAGE_DIR      exit 77: skipped (no page)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# A level from each chapter, the first and the last.
LEVELS = [1, 2, 10, 20, 33, 47, 50, 64, 81, 100]


def main():
    source, native, page = (os.path.abspath(a) for a in sys.argv[1:4])
    if not shutil.which("node") or not os.path.exists(os.path.join(page, "grabline.wasm")):
        print(f"SKIPPED: no web page in {page} (the web_compile test builds it when emscripten "
              "is installed)")
        return 77
    work = tempfile.mkdtemp(prefix="grabline-web-replay-")
    failures = []
    try:
        # The first run from the splash: the consent form accepted, then the online services,
        # the remote configuration and the ads start, each after its latency.
        first_run = os.path.join(work, "first_run.json")
        with open(first_run, "w") as f:
            json.dump([{"frame": 30, "press": "Canvas/SafeArea/PrivacyPanel/Accept"}], f)
        cases = [("first_run", first_run, None, 900, None)]
        for n in LEVELS:
            name = f"level{n:02d}" if n < 100 else f"level{n}"
            script = os.path.join(source, "content", "levels", "solutions", name + ".json")
            level = os.path.join("scenes", "levels", name + ".json")
            frames = json.load(open(script))[-1]["frame"] + 400
            cases.append((name, script, level, frames, f"Level{n:02d}" if n < 100 else f"Level{n}"))
        for name, script, level, frames, won_key in cases:
            # The browser reports no memory size and another model: both runs pretend the same.
            common = ["--headless", "--frames", str(frames), "--device-memory", "4096",
                      "--device-model", "phone"]
            runs = {}
            for build in ("native", "web"):
                out = os.path.join(work, f"{name}-{build}")
                os.makedirs(out)
                if build == "native":
                    command = [native] + common + ([
                        "--level-file", os.path.join(source, "content", level)] if level else []) + [
                        "--input", script,
                        "--prefs", os.path.join(out, "prefs.sqlite"),
                        "--state-out", os.path.join(out, "state.json"),
                        "--events-out", os.path.join(out, "events.jsonl")]
                else:
                    game = (["--level-file", "/content/" + level] if level else []) + [
                        "--input", "/in/" + os.path.basename(script)]
                    command = ["node", "--no-experimental-fetch",
                               os.path.join(source, "tests", "scripts", "web_headless_run.cjs"),
                               page, "--in", script, "--out", os.path.join(out, "state.json"),
                               "--out", os.path.join(out, "events.jsonl"), "--"] + common + game + [
                        "--prefs", "/out/prefs.sqlite", "--state-out", "/out/state.json",
                        "--events-out", "/out/events.jsonl"]
                run = subprocess.run(command, capture_output=True, text=True, timeout=300)
                if run.returncode != 0:
                    failures.append(f"{name}: the {build} run ended with {run.returncode}:\n"
                                    f"{run.stdout[-2000:]}{run.stderr[-2000:]}")
                runs[build] = out
            if len(runs) < 2 or any(f.startswith(name + ":") for f in failures):
                continue
            for file in ("state.json", "events.jsonl"):
                paths = [os.path.join(runs[b], file) for b in ("native", "web")]
                if not all(os.path.exists(p) for p in paths):
                    failures.append(f"{name}: {file} missing from a run")
                    continue
                a, b = (open(p, "rb").read() for p in paths)
                if a != b:
                    failures.append(f"{name}: {file} differs between the native and the web run "
                                    f"({paths[0]} vs {paths[1]})")
            prefs = json.load(open(os.path.join(runs["native"], "state.json")))["prefs"]
            if won_key and prefs.get(won_key) != 1:
                failures.append(f"{name}: the stored drag did not win it (the replay proves nothing)")
            if not any(f.startswith(name + ":") for f in failures):
                print(f"{name}: {frames} frames, the same state and events on both", flush=True)
    finally:
        if not failures:
            shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    if failures:
        print(f"(the runs are kept in {work})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
