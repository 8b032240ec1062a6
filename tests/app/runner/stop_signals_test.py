#!/usr/bin/env python3
"""SIGINT, SIGTERM, SIGHUP and SIGQUIT stop the game cleanly: the "[info] stopped" line, then exit 128 + signal.

Starts the real game, waits for a line of its output that shows where it is, sends the signal
and reads the rest. Cases: a --script - run waiting for its next line, and a headless run
without an end. Then a sweep through start-up and shutdown: SIGINT, SIGTERM and SIGHUP sent
right at the start (the game is started with them blocked, so the signal waits for its code),
at points spread over the read and write calls of a short run, and once it printed its last
line; each run ends stopped with its own status, or normally once it had finished, and
prefs.db passes its quick check.
Usage: stop_signals_test.py --game GAME --data-dir DIR
"""
import argparse
import os
import shutil
import signal
import subprocess
import sqlite3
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


SWEEP_SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
SHORT_RUN = (["--scene", "MainMenu", "--script", "-"], "frames 5\nquit\n")
FINISHED = "[info] script finished"
SWEEP_POINTS = 12


def input_output_calls(pid):
    """How many read and write calls the process has made so far; None once it has ended."""
    try:
        with open("/proc/%d/io" % pid) as counts:
            fields = dict(line.split(": ") for line in counts.read().split("\n") if line)
    except (OSError, ValueError):
        return None
    return int(fields["syscr"]) + int(fields["syscw"])


def short_run(game, data_dir, sig=None, at_calls=None):
    """The short run, with `sig` sent once the game has made `at_calls` read and write calls
    (its own progress, not a clock), or, without a number, once it printed its finished line;
    its lines, exit status and the calls it made in all."""
    shutil.rmtree(data_dir, ignore_errors=True)
    args, script = SHORT_RUN
    blocked = [sig] if sig else []
    game_process = subprocess.Popen(
        [game, "--headless", "--data-dir", data_dir] + args, stdin=subprocess.PIPE,
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        preexec_fn=lambda: signal.pthread_sigmask(signal.SIG_BLOCK, blocked))
    calls = 0
    try:
        game_process.stdin.write(script)
        game_process.stdin.close()
        if sig and at_calls is not None:
            while (now := input_output_calls(game_process.pid)) is not None and now < at_calls:
                pass
            game_process.send_signal(sig)
        seen = []
        for line in game_process.stdout:
            seen.append(line.rstrip("\n"))
            calls = input_output_calls(game_process.pid) or calls
            if sig and at_calls is None and line.startswith(FINISHED):
                game_process.send_signal(sig)
        return seen, game_process.wait(timeout=60), calls
    finally:
        if game_process.poll() is None:
            game_process.kill()
            game_process.wait()


def sweep_problem(seen, status, sig, data_dir, pending_from_start):
    stopped = status == 128 + sig and seen and seen[-1] == "[info] stopped"
    # A signal that waited from the start must stop the run, not wait for ever.
    finished = (status == 0 and not pending_from_start
                and any(line.startswith(FINISHED) for line in seen))
    if not stopped and not finished:
        return "exit status %d, the last line %r" % (status, seen[-1] if seen else None)
    store = os.path.join(data_dir, "prefs.db")
    if os.path.exists(store):
        with sqlite3.connect(store) as db:
            check = db.execute("PRAGMA quick_check").fetchone()[0]
        if check != "ok":
            return "prefs.db fails its quick check: " + check
    return None


def sweep(game, data_dir):
    """The signal at points spread over the short run's calls, and once it has finished; the
    number of runs that failed."""
    lines, status, calls = short_run(game, data_dir)
    if status != 0 or not lines[-1].startswith(FINISHED):
        print("FAILED: the short run itself: exit %d\n  %s" % (status, "\n  ".join(lines)))
        return 1
    points = [calls * n // SWEEP_POINTS for n in range(SWEEP_POINTS)] + [None]
    failures = 0
    for sig in SWEEP_SIGNALS:
        for point in points:
            seen, status, _ = short_run(game, data_dir, sig, point)
            problem = sweep_problem(seen, status, sig, data_dir, point == 0)
            if problem:
                where = "once finished" if point is None else "at call %d" % point
                print("FAILED: %s %s: %s\n  output: %s"
                      % (sig.name, where, problem, "\n  ".join(seen)))
            failures += problem is not None
    print("%s: the start-up and shutdown sweep" % ("FAILED" if failures else "ok"))
    return failures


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
    failures += sweep(options.game, options.data_dir)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
