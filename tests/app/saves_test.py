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
import time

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


def locked_store(args, data_dir, release, signalled=False):
    game = Game(args.game, None, None, 1 / 60, data_dir, args.timeout,
                options=["--backend", "offline", "--scene", "MainMenu"])
    lock = None
    try:
        game.send('prefs-set GameData "{\\"LevelCompleted\\":3}"', "frames 2")
        game.dump()
        lock = sqlite3.connect(os.path.join(data_dir, "prefs.db"), isolation_level=None)
        lock.execute("BEGIN IMMEDIATE")
        since = len(game.log)
        game.send("click PlayButton", "frames 30")
        scene = game.dump()  # the mode selection's first frames save the record
        if scene["scene"] != "ModeSelection" or game.seen("could not store", since):
            return "the frames waited for the locked store: %s" % game.log[since:]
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
    ("a save waits off the frames for a lock that goes",
     lambda args, data_dir: locked_store(args, data_dir, True)),
    ("a save still locked at the end fails the run",
     lambda args, data_dir: locked_store(args, data_dir, False)),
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
