#!/usr/bin/env python3
"""Saved progress outlives the run: a laser level won by play is there when the game starts again.

The first run starts with an empty data directory, so nothing is read or written at start-up;
the laser bot wins level 1 and the completion saves the record ("LevelCompleted":1 in the JSON
line), with 10 points a shape burnt and the level's cash reward. The second run starts the main menu with the same data directory: the backend manager
merges the stored record ("Updating Data From Server") and writes it back with the level kept.

Exit status 0 when both runs went so; 1 otherwise.
"""

import json
import subprocess
import sys

import laser_bot
from botkit import Game, GameError, bot_arguments, fresh_data_dir, parse_level, run_bot

SAVED = '"LevelCompleted":%d,'
CASH_PER_LEVEL = 25


def second_run(args):
    script = "\n".join([
        "frames 2",
        'expect-log "Updating Data From Server"',
        'expect-log "%s"' % (SAVED % args.level).replace('"', '\\"'),
        'expect-no-log "[warning]"',
        "quit",
    ]) + "\n"
    run = subprocess.run([args.game, "--headless", "--data-dir", args.data_dir, "--scene",
                          "MainMenu", "--script", "-"], input=script, capture_output=True,
                         text=True, timeout=args.timeout)
    return run.returncode, run.stdout + run.stderr


def play(args):
    fresh_data_dir(args.data_dir)
    game = Game(args.game, 1, args.level, laser_bot.DT, args.data_dir, args.timeout)
    bot = laser_bot.Bot(game, args.level, laser_bot.Hand("mouse", 11), False)

    def both_runs():
        won, outcome, summary = bot.win()
        if not won:
            return False, outcome, summary
        if game.seen("Updating Data From Server"):
            raise GameError("the first run read a record from an empty store")
        saves = [json.loads(line.split(" ", 1)[1]) for line in game.log
                 if line.startswith("[info] {") and SAVED % args.level in line]
        if not saves:
            raise GameError("the completed level was not saved")
        burnt = int(summary.split(" shapes burnt")[0])  # the bot's summary says how many
        if saves[-1]["TotalScores"] != 10 * burnt or saves[-1]["Cash"] != CASH_PER_LEVEL * args.level:
            raise GameError("the level's score and cash were not saved: %s after %d shapes"
                            % (saves[-1], burnt))
        status, output = second_run(args)
        if status != 0:
            raise GameError("the second run did not find the record:\n" + output)
        return True, "PROGRESS KEPT", "level %d saved, then merged by the next run" % args.level

    return run_bot("progress kept (laser level %d)" % args.level, game, both_runs)


def main():
    return play(parse_level(bot_arguments(__doc__.splitlines()[0], "laser")))


if __name__ == "__main__":
    sys.exit(main())
