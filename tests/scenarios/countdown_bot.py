#!/usr/bin/env python3
"""Loses a level by its countdown, as a player who reads the objective, closes it with its OK
button and then does nothing: the failure panel opens when the countdown reaches 00:00, once,
and says why ("Time is up").

The rocket launcher halves the time scale when it starts, so a rocket level's game seconds
take up to twice as long in frames; the wait allows for that.

Exit status 0 when the level is lost that way; 1 otherwise.
"""

import json
import os
import sys

from botkit import Game, GameError, bot_arguments, fresh_data_dir, outcome_checks, parse_level, run_bot

DT = 0.05  # real seconds a frame
LEVELS = os.path.join(os.path.dirname(__file__), "..", "..", "src", "content", "levels.json")


def level_time(mode, level):
    with open(LEVELS) as table:
        row = next(r for r in json.load(table)["Levels"] if r["Level"] == level)
    return row["LaserTime" if mode == 1 else "RocketTime"]


def play(args):
    fresh_data_dir(args.data_dir)
    seconds = level_time(args.mode, args.level)
    game = Game(args.game, args.mode, args.level, DT, args.data_dir, args.timeout)

    def lose():
        game.send("wait 0.5", "hold ObjectiveOkButton 0.15", "wait 0.5",
                  "expect-active ObjectivePannel false",
                  *outcome_checks(False, "Time is up", within=2 * seconds + 10),
                  'expect-text TimeHandler "00:00"',
                  "wait 3", 'expect-no-log "LEVEL COMPLETE"', 'expect-no-log "[error]"')
        status = game.finish()
        failures = game.log.count("[info] LEVEL Failked")
        lost = status == 0 and failures == 1
        return lost, "LEVEL LOST" if lost else "NOT LOST", (
            "countdown of %d s run out, %d failure line(s)" % (seconds, failures))

    mode = "laser" if args.mode == 1 else "rocket"
    return run_bot("%s level %d (countdown)" % (mode, args.level), game, lose)


def main():
    parser = bot_arguments(__doc__, "the mode's")
    parser.add_argument("--mode", type=int, choices=(1, 2), required=True)
    return play(parse_level(parser))


if __name__ == "__main__":
    sys.exit(main())
