#!/usr/bin/env python3
"""Records a bot's play of one level and replays it: the replay must log what the play logged,
line for line, and end the same way.

The bot (laser_bot.py, rocket_bot.py or foot_bot.py, with the arguments after --) plays with `--record`;
then `game --replay` plays the file on a data directory of its own. The two game.log files
must hold the same lines, but for those each run writes about its own input (the script's
summary and the backend's address then, the replay's summary now), and the level's outcome line
must be among them.

Exit status 0 when the replay matched the play; 1 otherwise, with the first lines that differ.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The lines that name the input itself, not the game: the script's or the replay's summary, and
# where the backend's answers come from (a server then, the file now).
RUNNER_LINES = ("[info] script finished:", "[info] replay finished:", "[info] game backend:")


def game_lines(data_dir):
    with open(os.path.join(data_dir, "game.log"), encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log if not line.startswith(RUNNER_LINES)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--bot", choices=("laser", "rocket", "foot"), required=True)
    parser.add_argument("--data-dir", required=True, help="a directory for this check's files")
    parser.add_argument("--outcome", default="LEVEL COMPLETE",
                        help="the line the level's end logs (default LEVEL COMPLETE)")
    parser.add_argument("bot_args", nargs=argparse.REMAINDER,
                        help="-- then the bot's own arguments (--level N...)")
    args = parser.parse_args()
    bot_args = [a for a in args.bot_args if a != "--"]

    shutil.rmtree(args.data_dir, ignore_errors=True)
    played, replayed = os.path.join(args.data_dir, "play"), os.path.join(args.data_dir, "replay")
    os.makedirs(replayed)
    replay = os.path.join(args.data_dir, "play.replay")
    bot = os.path.join(HERE, "%s_bot.py" % args.bot)
    status = subprocess.call([sys.executable, bot, "--game", args.game, "--data-dir", played,
                              "--record", replay] + bot_args)
    if status != 0:
        print("the bot's play failed (exit %d): nothing to replay" % status)
        return 1
    run = subprocess.run([args.game, "--headless", "--data-dir", replayed, "--replay", replay],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        print("the replay failed (exit %d):\n%s" % (run.returncode, run.stdout[-3000:]))
        return 1
    want, got = game_lines(played), game_lines(replayed)
    for number, (a, b) in enumerate(zip(want, got), 1):
        if a != b:
            print("line %d differs:\n  play:   %s\n  replay: %s" % (number, a, b))
            return 1
    if len(want) != len(got):
        print("the play logged %d lines, the replay %d" % (len(want), len(got)))
        return 1
    if not any(args.outcome in line for line in got):
        print("the replay never logged %r" % args.outcome)
        return 1
    print("replay of %s %s: %d lines alike, outcome %r" % (args.bot, " ".join(bot_args),
                                                            len(got), args.outcome))
    return 0


if __name__ == "__main__":
    sys.exit(main())
