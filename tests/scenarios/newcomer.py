#!/usr/bin/env python3
"""What a newcomer plays: from the splash through the menus into a level, won by play, and on.

The whole way goes through the real screens and buttons at a person's pace: the splash hands
over to the main menu, PLAY opens the mode selection, the laser card opens the level selection,
a level button goes through the loading screen into the level, the laser bot wins it, and the
completion panel's next-level button goes through the loading screen into the next level. Then
the game is quit and started again on the same data directory: the level selection screen shows
the next level open and the one after it still locked. The interstitials that come at the
screen changes and over the completion panel are closed as a player closes them.

--level 1 checks that path; --level 9 starts with eight levels completed in the saved record,
wins level 9 and checks that its next-level button goes back to the main menu, not to the
loading screen.

Exit status 0 when every step went so; 1 otherwise.
"""

import sys

import laser_bot
from botkit import (Game, GameError, bot_arguments, close_ad, fresh_data_dir, outcome_checks,
                    parse_level, run_bot)

SPLASH_SECONDS = 5  # the splash hands over after five real seconds


def into_level_selection(game):
    """From the splash to the laser mode's level selection, through the real buttons."""
    game.send("wait %g" % (SPLASH_SECONDS + 0.5), "expect-scene MainMenu",
              "wait 0.5", "click PlayButton", "wait 0.5", "expect-scene ModeSelection")
    close_ad(game)
    game.send("click ModeButton1", "wait 0.5", "expect-scene LevelSelection")
    close_ad(game)


def lock_shown(level):
    """The script line that checks whether the lock over `level` is up."""
    return "Canvas/LevelObjs%d/LockObjs%d" % (level, level - 1)


class Runs:
    """The runs of the game one after another; what run_bot reports is the latest one's."""

    def __init__(self, args):
        self.args = args
        self.game = None

    def start(self):
        self.kill()
        a = self.args
        self.game = Game(a.game, None, None, laser_bot.DT, a.data_dir, a.timeout)
        return self.game

    @property
    def log(self):
        return self.game.log if self.game else []

    @property
    def dumps(self):
        return self.game.dumps if self.game else 0

    def kill(self):
        if self.game:
            self.game.kill()


def first_run(args, runs):
    game = runs.start()
    if args.level > 1:
        game.send('prefs-set GameData "{\\"LevelCompleted\\":%d}"' % (args.level - 1))
    into_level_selection(game)
    game.send("wait 0.3", "click LevelObjs%d" % args.level,
              'until-log "scene \'Loading\' loaded" within 5',
              'until-log "scene \'GamePlay\' loaded" within 20',
              "frames 2",
              "expect-active Mode1Level%dPlanet true" % args.level)
    close_ad(game)
    bot = laser_bot.Bot(game, args.level, laser_bot.Hand("mouse", 5 + args.level), False)
    bot.clear()
    # The completion panel's buttons pop in one after another before they take presses.
    game.send(*outcome_checks(True), "wait 2")
    close_ad(game)
    game.send("mark", "click NextLevelBtn")
    if args.level < 9:
        game.send('until-log "scene \'Loading\' loaded" within 5',
                  'until-log "scene \'GamePlay\' loaded" within 20',
                  "frames 2",
                  "expect-active Mode1Level%dPlanet true" % (args.level + 1))
        reached = "level %d" % (args.level + 1)
    else:
        game.send('until-log "scene \'MainMenu\' loaded" within 5', "expect-scene MainMenu",
                  "expect-no-log \"scene 'Loading' loaded\"")
        reached = "the main menu"
    game.send('expect-no-log "[error]"')
    if game.finish() != 0:
        raise GameError("the way from the splash into level %d and on to %s failed"
                        % (args.level, reached))
    return reached


def second_run(args, runs):
    game = runs.start()
    into_level_selection(game)
    opened = min(args.level + 1, 9)
    game.send("expect-active %s false" % lock_shown(opened))
    if opened < 9:
        game.send("expect-active %s true" % lock_shown(opened + 1))
    game.send('expect-no-log "[error]"')
    status = game.finish()
    if status != 0:
        raise GameError("after a restart level %d is not open%s"
                        % (opened, "" if opened == 9 else " or level %d is" % (opened + 1)))
    return opened


def play(args):
    fresh_data_dir(args.data_dir)
    runs = Runs(args)

    def both_runs():
        reached = first_run(args, runs)
        opened = second_run(args, runs)
        return True, "NEWCOMER PATH", ("won level %d from the splash, went on to %s; after a "
                                       "restart level %d is open" % (args.level, reached, opened))

    return run_bot("newcomer (laser level %d)" % args.level, runs, both_runs)


def main():
    return play(parse_level(bot_arguments(__doc__.splitlines()[0], "laser")))


if __name__ == "__main__":
    sys.exit(main())
