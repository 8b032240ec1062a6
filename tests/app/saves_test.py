#!/usr/bin/env python3
"""Saved progress through the real game, level wins played by the laser bot.

Cases:
- two games on one data directory: both start on an empty store, the second wins laser level
  2 and saves, then the first wins level 1 and saves; the store keeps the larger progress of
  both (a save that overwrote without merging would leave level 1 and its smaller cash);
- counters at the 32-bit limit: a stored score and cash of 2147483647 stay there after a win
  that adds to both (no wrap to a negative number);
- a damaged prefs.db against a real server: the installation id, kept in a file of its own,
  logs in to the same account, whose cloud copy brings the progress back;
- the disk is full (a file-size limit of 40 KB on the game, as a nearly full disk gives): the
  saves fail with the reason on an error line (the band's text), and the run ends with exit 1 and a line naming
  the failure;
- prefs.db read-only to the game (run as an unprivileged user, root only): a level won shows
  the red band with the reason, and the run ends with exit 1 and a line naming the failure;
  made writable while the game runs, the retried record lands and stays;
- another program holds the store's write lock while the game starts: it opens at once with
  the stored progress, and its save lands once the lock goes;
- another program holds the store's write lock while a scene saves: the frames go on (the
  game answers before the save has failed), the failure is logged, and the save lands once the
  lock goes; held until the end, the run ends with exit 1 and a line naming the failure.

Usage: saves_test.py --game GAME --server ORBIT_BACKEND --data-dir DIR. Exit status 0 when every case holds.
"""
import argparse
import json
import os
import resource
import shutil
import signal
import sqlite3
import subprocess
import sys
import struct
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))

import laser_bot  # noqa: E402
from botkit import Game, GameError  # noqa: E402

LIMIT = 2147483647
CASH_PER_LEVEL = 25


def stored_record(data_dir):
    with sqlite3.connect(os.path.join(data_dir, "prefs.db")) as db:
        row = db.execute("SELECT value FROM prefs WHERE key = 'GameData'").fetchone()
    return json.loads(row[0]) if row else None


def saved_lines(game):
    return [json.loads(line.split(" ", 1)[1]) for line in game.log
            if line.startswith("[info] {") and '"LevelCompleted"' in line]


def win(game, level, seed):
    won, outcome, summary = laser_bot.Bot(game, level, laser_bot.Hand("mouse", seed), False).win()
    if not won:
        raise GameError("level %d: %s (%s)\n%s" % (level, outcome, summary, "\n".join(game.log[-20:])))


def two_games_one_store(args, data_dir):
    # Offline: the cloud copy would otherwise carry one game's win to the other.
    offline = ["--backend", "offline"]
    first = Game(args.game, 1, 1, laser_bot.DT, data_dir, args.timeout, options=offline)
    try:
        first.send("frames 5")
        first.dump()  # its level has started: its record is read from the empty store now
        second = Game(args.game, 1, 2, laser_bot.DT, data_dir, args.timeout, options=offline)
        try:
            win(second, 2, 11)
        finally:
            second.kill()
        win(first, 1, 12)
    finally:
        first.kill()
    record = stored_record(data_dir)
    if not record or record["LevelCompleted"] != 2 or record["Cash"] != 2 * CASH_PER_LEVEL:
        return "the later save lost the other game's win: stored %s" % record
    return None


def counters_at_the_limit(args, data_dir):
    game = Game(args.game, 1, 1, laser_bot.DT, data_dir, args.timeout)
    try:
        stored = json.dumps({"TotalScores": LIMIT, "Cash": LIMIT}, separators=(",", ":"))
        game.send("prefs-set GameData %s" % json.dumps(stored))
        win(game, 1, 13)
    finally:
        game.kill()
    saves = saved_lines(game)
    if not saves or saves[-1]["TotalScores"] != LIMIT or saves[-1]["Cash"] != LIMIT:
        return "the win moved a counter off the limit: saved %s" % (saves[-1] if saves else None)
    record = stored_record(data_dir)
    if record["TotalScores"] != LIMIT or record["Cash"] != LIMIT:
        return "the store holds %s" % record
    if any("runtime error" in line for line in game.log):
        return "the run reported undefined behaviour"
    return None

NOBODY = 65534


def last_row(png_path):
    """The (r, g, b) pixels of the bottom row of an 8-bit RGB or RGBA PNG."""
    data = open(png_path, "rb").read()
    chunks, at = {}, 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + size]
        at += 12 + size
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour not in (2, 6):
        raise GameError("an unexpected PNG layout: depth %d, colour type %d" % (depth, colour))
    step = 3 if colour == 2 else 4
    raw, stride, row = zlib.decompress(chunks[b"IDAT"]), width * step, bytearray(width * step)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, previous, row = line[0], row, bytearray(line[1:])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                row[x] = (row[x] + near) & 255
    return [tuple(row[x:x + 3]) for x in range(0, stride, step)]


def as_nobody(args, data_dir):
    """A launcher that runs the game as an unprivileged user (the store's owner is root)."""
    launcher = os.path.join(os.path.dirname(data_dir), "game-as-nobody")
    with open(launcher, "w") as out:
        out.write('#!/bin/sh\nexec setpriv --reuid=%d --regid=%d --clear-groups %s "$@"\n'
                  % (NOBODY, NOBODY, args.game))
    os.chmod(launcher, 0o755)
    return launcher


def read_only_store(args, data_dir, made_writable):
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        print("  skipped: only root can run the game as another user (setpriv)", flush=True)
        return None
    store = os.path.join(data_dir, "prefs.db")
    subprocess.run([args.game, "--headless", "--data-dir", data_dir, "--backend", "offline",
                    "--frames", "1"], capture_output=True, timeout=args.timeout, check=True)
    for name in os.listdir(data_dir):
        os.chown(os.path.join(data_dir, name), NOBODY, NOBODY)
    os.chown(data_dir, NOBODY, NOBODY)
    os.chown(store, 0, 0)
    os.chmod(store, 0o644)
    shot = os.path.join(data_dir, "band.png")
    game = Game(as_nobody(args, data_dir), 1, 1, laser_bot.DT, data_dir, args.timeout,
                options=["--backend", "offline"])
    try:
        # Played without the bot's ending: its check that no error line came would fail.
        laser_bot.Bot(game, 1, laser_bot.Hand("mouse", 14), False).clear()
        poll_until(game, "LEVEL COMPLETE", 0)
        poll_until(game, 'could not store "GameData": attempt to write a readonly database', 0)
        game.send("screenshot " + shot)
        game.dump()
        if made_writable:
            os.chown(store, NOBODY, NOBODY)
            poll_until(game, "are stored in", 0)
        status = game.finish()
    finally:
        game.kill()
    band = last_row(shot)
    reds = sum(1 for r, g, b in band if r > 80 and r > 3 * max(g, b))
    if reds < len(band) * 3 // 4:
        return "no red band along the bottom of the screen after the failed save"
    ended = game.seen("progress was not kept: the last save could not be written to")
    if not made_writable:
        if status != 1 or not ended:
            return "a run whose saves failed on a read-only store ended with %d" % status
        return None
    record = stored_record(data_dir)
    if status != 0 or ended or not record or record["LevelCompleted"] != 1:
        return "the retried record did not land: exit %d, stored %s" % (status, record)
    return None


def poll_until(game, text, since):
    """Runs a frame at a time, as fast as the game answers, until a kept line holds `text`."""
    for _ in range(100000):
        if game.seen(text, since):
            return
        game.send("frames 1")
        game.dump()
    raise GameError("no line with %r came:\n%s" % (text, "\n".join(game.log[since:][-20:])))


def stopped_while_ending(game):
    """Quits, and sends SIGTERM while the run ends (its last save waits for the lock)."""
    game.send("quit")
    game.process.stdin.close()
    deadline = time.monotonic() + game.timeout
    while (line := game._next_line(deadline)) is not None:
        game._keep(line)
        if line.startswith("[info] script finished"):
            game.process.send_signal(signal.SIGTERM)
    return game.process.wait(timeout=game.timeout)


def locked_store(args, data_dir, release, signalled=False, at_start=False):
    stored = 'prefs-set GameData "{\\"LevelCompleted\\":3}"'

    def hold_lock():
        held = sqlite3.connect(os.path.join(data_dir, "prefs.db"), isolation_level=None)
        held.execute("BEGIN IMMEDIATE")
        return held

    lock = None
    if at_start:
        subprocess.run([args.game, "--headless", "--data-dir", data_dir, "--backend", "offline",
                        "--script", "-"], input=stored + "\nframes 1\n", text=True,
                       capture_output=True, timeout=args.timeout, check=True)
        lock = hold_lock()
    game = Game(args.game, None, None, 1 / 60, data_dir, args.timeout,
                options=["--backend", "offline", "--scene", "MainMenu"])
    try:
        if not at_start:
            game.send(stored, "frames 2")
            game.dump()
            lock = hold_lock()
        since = len(game.log)
        game.send("click PlayButton", "frames 30")
        scene = game.dump()  # the mode selection's first frames save the record
        if scene["scene"] != "ModeSelection" or game.seen("could not store", since):
            return "the frames waited for the locked store: %s" % game.log[since:]
        if at_start and (game.seen("cannot open") or not game.seen('{"LevelCompleted":3,')):
            return "the locked store was not opened with its progress: %s" % game.log[-20:]
        poll_until(game, 'could not store "GameData"', since)
        if release:
            lock.rollback()
            lock.close()
            lock = None
            poll_until(game, "are stored in", since)
        if signalled:
            status = stopped_while_ending(game)
        else:
            status = game.finish()
    finally:
        game.kill()
        if lock:
            lock.close()
    ended = game.seen("progress was not kept", since)
    if signalled:
        if status != 143 or game.log[-1] != "[info] stopped" or not ended:
            return "a signal while the run ended: exit %d, last line %r" % (status, game.log[-1])
        return None
    if release and (status != 0 or ended):
        return "the save did not land once the lock went (exit %d)" % status
    if not release and (status != 1 or not ended):
        return "a run whose last save failed ended with %d, without the line" % status
    record = stored_record(data_dir)
    if release and (not record or record["LevelCompleted"] != 3):
        return "the store holds %s" % record
    return None


def menu_run(args, data_dir, url, lines, wait_for):
    """A run at the main menu against the server at `url`: the script lines, then frames until
    each text of `wait_for` has come in turn; returns the game once it has quit."""
    game = Game(args.game, None, None, 1 / 60, data_dir, args.timeout,
                options=["--backend", url, "--scene", "MainMenu"])
    try:
        game.send(*lines)
        since = 0
        for text in wait_for:
            poll_until(game, text, since)
            since = len(game.log)
        if game.finish() != 0:
            raise GameError("the run ended badly:\n" + "\n".join(game.log[-20:]))
    finally:
        game.kill()
    return game


def damaged_store_keeps_the_account(args, data_dir):
    database = data_dir + ".server.db"
    if os.path.exists(database):
        os.remove(database)
    server = subprocess.Popen([args.server, "--db", database, "--listen", "127.0.0.1:0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        url = "http://" + server.stdout.readline().split()[-1]
        menu_run(args, data_dir, url,
                 ['prefs-set GameData "{\\"LevelCompleted\\":6,\\"Cash\\":40}"', "frames 1"],
                 ["User Created First Time", "Game data sent to the server"])
        for name in os.listdir(data_dir):
            if name.startswith("prefs.db"):
                os.remove(os.path.join(data_dir, name))
        with open(os.path.join(data_dir, "prefs.db"), "wb") as damaged:
            damaged.write(b"not a database at all" * 100)
        game = menu_run(args, data_dir, url, ["frames 1"],
                        ["User was Already Created", '"LevelCompleted":6,'])
    except GameError as error:
        return str(error)
    finally:
        server.terminate()
        server.wait()
    record = stored_record(data_dir)
    if not record or record["LevelCompleted"] != 6 or record["Cash"] != 40:
        return "the progress did not come back: stored %s" % record
    if game.seen("User Created First Time"):
        return "a new account was made"
    return None


def full_disk(args, data_dir):
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (40960, 40960))

    # More than the disk can take, then the record; the menus' saves come behind them.
    script = "\n".join(["prefs-set filler " + "y" * 50000,
                         'prefs-set GameData "{\\"LevelCompleted\\":2}"',
                         "frames 3", "click PlayButton", "frames 3", "quit"]) + "\n"
    run = subprocess.run([args.game, "--headless", "--data-dir", data_dir, "--backend", "offline",
                          "--scene", "MainMenu", "--script", "-"], input=script, text=True,
                         capture_output=True, timeout=args.timeout, preexec_fn=limited)
    output = run.stdout + run.stderr
    # SQLite names a write past the limit "disk I/O error".
    if 'prefs: could not store "filler": disk I/O error' not in output:
        return "no line said the save failed:\n" + output[-2000:]
    if run.returncode != 1 or "progress was not kept" not in output:
        return "a run whose saves failed ended with %d:\n%s" % (run.returncode, output[-2000:])
    return None


CASES = [
    ("two games on one data directory both win a level", two_games_one_store),
    ("counters at the 32-bit limit stay there after a win", counters_at_the_limit),
    ("a damaged store keeps the account, and the cloud copy brings the progress back",
     damaged_store_keeps_the_account),
    ("a full disk fails the saves visibly and the run", full_disk),
    ("a read-only store shows the band and fails the run",
     lambda args, data_dir: read_only_store(args, data_dir, False)),
    ("a read-only store made writable takes the retried record",
     lambda args, data_dir: read_only_store(args, data_dir, True)),
    ("a save waits off the frames for a lock that goes",
     lambda args, data_dir: locked_store(args, data_dir, True)),
    ("a save still locked at the end fails the run",
     lambda args, data_dir: locked_store(args, data_dir, False)),
    ("a store locked while the game starts opens at once, and the save lands later",
     lambda args, data_dir: locked_store(args, data_dir, True, at_start=True)),
    ("SIGTERM while the run ends stops it as during the run",
     lambda args, data_dir: locked_store(args, data_dir, False, signalled=True)),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--server", required=True, help="the orbit-backend executable")
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    failures = 0
    for number, (name, case) in enumerate(CASES):
        data_dir = os.path.join(args.data_dir, str(number))
        shutil.rmtree(data_dir, ignore_errors=True)
        os.makedirs(data_dir)
        try:
            problem = case(args, data_dir)
        except GameError as error:
            problem = str(error)
        print("%s: %s" % (name, problem or "ok"), flush=True)
        failures += problem is not None
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
