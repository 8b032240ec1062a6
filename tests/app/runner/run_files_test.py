#!/usr/bin/env python3
"""The files the runner reads and writes, through the real game.

Cases:
- a script, a replay or the log that is a FIFO is refused at once (exit 1), instead of waiting
  for ever;
- an ads.json over 1 MiB is refused with one line, and the defaults hold;
- a screenshot or a recording onto a device node is refused at start (exit 2) and the node is
  left as it was (as root; skipped otherwise);
- a recording whose writes fail mid-run (the file-size limit, as a full disk would) ends the
  run with exit 1 and a line, and what it holds replays up to its last whole line, with a
  warning.

Usage: run_files_test.py --game GAME --data-dir DIR. Exit status 0 when every case holds.
"""
import argparse
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys


def run(game, data_dir, args, limit=None, timeout=60):
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    done = subprocess.run([game, "--headless", "--data-dir", data_dir] + args,
                          capture_output=True, text=True, timeout=timeout,
                          preexec_fn=limited if limit else None)
    return done.returncode, done.stdout + done.stderr


def fifo_inputs(game, work):
    fifo = os.path.join(work, "pipe")
    os.mkfifo(fifo)
    for option, line in (("--script", "--script: '%s' is a FIFO, not a file" % fifo),
                         ("--replay", "--replay: '%s' is a FIFO, not a file" % fifo)):
        extra = ["--scene", "Demo"] if option == "--script" else []
        status, output = run(game, os.path.join(work, "data"), extra + [option, fifo], timeout=20)
        if status != 1 or line not in output:
            return "%s onto a FIFO: exit %d\n%s" % (option, status, output)
    data = os.path.join(work, "fifo-log")
    os.makedirs(data)
    os.mkfifo(os.path.join(data, "game.log"))
    status, output = run(game, data, ["--scene", "Demo", "--frames", "2"], timeout=20)
    if status != 1 or "cannot open game.log, which is a FIFO" not in output:
        return "a game.log that is a FIFO: exit %d\n%s" % (status, output)
    return None


def large_ad_settings(game, work):
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "ads.json"), "w") as settings:
        settings.write('{"fill": 1, "units": {' + " " * (2 << 20) + "}}")
    status, output = run(game, data, ["--scene", "Demo", "--frames", "2"])
    if status != 0 or "more than the 1048576 it may have; test ads keep their defaults" not in output:
        return "exit %d\n%s" % (status, output)
    return None


def device_targets(game, work):
    node = os.path.join(work, "node")
    try:
        os.mknod(node, stat.S_IFCHR | 0o666, os.makedev(1, 3))
    except PermissionError:
        print("  skipped: cannot make a device node here", flush=True)
        return None
    for option in ("--screenshot", "--record"):
        status, output = run(game, os.path.join(work, "data"),
                             ["--scene", "Demo", "--frames", "2", option, node])
        if status != 2 or "is a device; give a file" not in output:
            return "%s onto a device: exit %d\n%s" % (option, status, output)
        if not stat.S_ISCHR(os.lstat(node).st_mode):
            return "%s replaced the device node" % option
    return None


def recording_cut_by_a_full_disk(game, work):
    data = os.path.join(work, "data")
    replay = os.path.join(work, "run.replay")
    # The data directory first, so its store and log are there before the limit bites.
    run(game, data, ["--scene", "Demo", "--frames", "1"])
    status, output = run(game, data, ["--scene", "Demo", "--frames", "3000", "--record", replay],
                         limit=60000)
    if status != 1 or "--record: writing '%s' failed" % replay not in output:
        return "a failed recording: exit %d\n%s" % (status, output[-2000:])
    with open(replay, "rb") as recorded:
        whole = recorded.read().count(b"\n")
    status, output = run(game, data, ["--replay", replay])
    played = "replay finished: %d frames of %d played" % (whole - 1, whole - 1)
    if status != 0 or "last line is cut short" not in output or played not in output:
        return "its replay: exit %d, wanted %r\n%s" % (status, played, output[-2000:])
    return None


CASES = [
    ("a script, a replay or the log that is a FIFO is refused at once", fifo_inputs),
    ("an ads.json over 1 MiB keeps the defaults", large_ad_settings),
    ("a screenshot or a recording onto a device is refused, the node kept", device_targets),
    ("a recording cut by a full disk fails the run and replays to its last whole line",
     recording_cut_by_a_full_disk),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--data-dir", required=True)
    args = parser.parse_args()
    failures = 0
    for number, (name, case) in enumerate(CASES):
        work = os.path.join(args.data_dir, str(number))
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        problem = case(args.game, work)
        print("%s: %s" % (name, problem or "ok"), flush=True)
        failures += problem is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
