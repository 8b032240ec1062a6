"""The full-screen ads a player meets on the way from the splash into a level and back to the
main menu, twice, at a person's pace, with the test ads' default interstitial cap: every ad
asked for at a screen change, a pause or a level start is shown only once the cap's minute
since the last one is over. Prints how many the player met and how many moments asked."""

import sys

from botkit import Game, GameError, close_ad, fresh_data_dir, run_bot

DT = 1 / 60
CAP_SECONDS = 60  # the default cap
SPLASH_SECONDS = 5


class Walk:
    """The game with a note of every interstitial the player closes and when."""

    def __init__(self, game):
        self.game = game
        self.met = []  # the frame each ad was met in
        self.moments = 0

    def screen_change(self, *commands):
        """Commands that come to a moment where the game asks for an interstitial; then the
        player closes the ad if one is up."""
        self.game.send(*commands, "wait 0.5")
        self.moments += 1
        frame = self.game.dump()["frame"]
        if close_ad(self.game):
            self.met.append(frame)

    def into_level(self, mode):
        self.screen_change("wait 0.8", "click PlayButton", "wait 0.5",
                           "expect-scene ModeSelection")
        self.screen_change("wait 1.2", "click ModeButton%d" % mode, "wait 0.5",
                           "expect-scene LevelSelection")
        self.screen_change("wait 1.5", "click LevelObjs1")
        self.game.send('until-log "scene \'GamePlay\' loaded" within 20', "frames 2",
                       "expect-active Mode%dLevel1Planet true" % mode,
                       "wait 1", "click ObjectiveOkButton", "wait 1")

    def pause(self, then):
        # The pause panel asks once its buttons are in, about a second after the press.
        self.screen_change("click PauseButton", "wait 1.5")
        self.game.send("wait %g" % then)


def play(args, game):
    walk = Walk(game)
    game.send("wait %g" % (SPLASH_SECONDS + 0.5), "expect-scene MainMenu")
    walk.into_level(1)
    walk.pause(0.5)
    game.send("click Resume", "wait 3")
    # The player reads the pause panel a while, then goes back to the main menu.
    walk.pause(45)
    game.send("click MainMenu", 'until-log "scene \'MainMenu\' loaded" within 10', "wait 1")
    walk.into_level(2)
    walk.pause(0.5)
    game.send("click MainMenu", 'until-log "scene \'MainMenu\' loaded" within 10',
              'expect-no-log "[error]"')
    if game.finish() != 0:
        raise GameError("the way into the levels and back did not go as a player goes it")
    seconds = [frame * DT for frame in walk.met]
    summary = "%d full-screen ads met at %s s for %d moments that asked" % (
        len(seconds), ", ".join("%.0f" % s for s in seconds), walk.moments)
    spaced = all(b - a >= CAP_SECONDS for a, b in zip(seconds, seconds[1:]))
    # One at the first screen change, one once the minute is over, none between.
    return len(seconds) == 2 and spaced, "ADS MET", summary


def main():
    import argparse
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("extra", nargs="*", help="more of the runner's options")
    args = parser.parse_args()
    fresh_data_dir(args.data_dir)
    game = Game(args.game, None, None, DT, args.data_dir, args.timeout, options=args.extra)
    try:
        return run_bot("ads a player meets", game, lambda: play(args, game))
    finally:
        game.kill()


if __name__ == "__main__":
    sys.exit(main())
