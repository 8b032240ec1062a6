#!/usr/bin/env python3
"""SIGINT, SIGTERM, SIGHUP and SIGQUIT stop the game cleanly: the "[info] stopped" line, then exit 128 + signal.

Starts the real game, waits for a line of its output that shows where it is, sends the signal
and reads the rest. Cases: a --script - run waiting for its next line, and a headless run
without an end. Usage: stop_signals_test.py --game GAME --data-dir DIR
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys

CASES = [
    # name, arguments after --headless, text sent to standard input, the line to wait for
    ("script waiting for input", ["--scene", "Demo", "--script", "-"], "frames 1\n",
     "[info] scene 'Demo' loaded"),
    ("run without an end", ["--scene", "Demo"], None, "[info] running until interrupted"),
]
SIGNALS = [(signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129),
           (signal.SIGQUIT, 131)]


def run_case(game, data_dir, args, stdin_text, ready, sig):
    shutil.rmtree(data_dir, ignore_errors=True)
    game_process = subprocess.Popen(
        [game, "--headless", "--data-dir", data_dir] + args,
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    seen = []
    try:
        if stdin_text is not None:
            game_process.stdin.write(stdin_text)
            game_process.stdin.flush()
        for line in game_process.stdout:
            seen.append(line.rstrip("\n"))
            if ready in line:
                break
        else:
            return f"the game ended before printing {ready!r}", seen, game_process.wait()
        game_process.send_signal(sig)
        seen += [line.rstrip("\n") for line in game_process.stdout]
        status = game_process.wait(timeout=60)
    finally:
        # The standard input stays open until here: the game must not stop for its end.
        if game_process.poll() is None:
            game_process.kill()
            game_process.wait()
        game_process.stdin.close()
    return None, seen, status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--data-dir", required=True)
    options = parser.parse_args()
    failures = 0
    for name, args, stdin_text, ready in CASES:
        for sig, expected in SIGNALS:
            label = f"{name}, {sig.name}"
            problem, seen, status = run_case(options.game, options.data_dir, args, stdin_text,
                                             ready, sig)
            if problem is None and status != expected:
                problem = f"exit status {status}, expected {expected}"
            if problem is None and (not seen or seen[-1] != "[info] stopped"):
                problem = "the last line is not [info] stopped"
            log = os.path.join(options.data_dir, "game.log")
            if problem is None and "[info] stopped\n" not in open(log).read():
                problem = "game.log has no [info] stopped line"
            print(f"{'ok' if problem is None else 'FAILED'}: {label}" +
                  ("" if problem is None else f": {problem}\n  output: " + "\n  ".join(seen)))
            failures += problem is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
