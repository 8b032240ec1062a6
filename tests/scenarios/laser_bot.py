#!/usr/bin/env python3
"""Plays one laser-mode level at a person's pace through the game's control-script input.

The bot runs `game --headless --script -` and talks to it only through script commands: `dump`
to see the scene (one line of JSON), presses with the mouse (`down`/`up`) or a finger
(`touch-begin`/`touch-end`) at screen points, drags with the same device to turn the planet,
`frames N` to let time pass, and the expectations at the end.

It plays as a person would: it looks at the planet (a dump), presses each shape it can see on
the planet's face for 0.1 to 0.3 s with a pause of 0.3 s or more after each, looks again, and
when no shape faces the camera any more drags the planet round so that the most of the
remaining ones do. A shape counts as seen when it stands on the face turned to the camera,
clear of the screen's edges and the HUD; shapes that overlap on the screen are pressed one per
look, so no press lands where an earlier one has just burnt its shape away.

--misses plays the other way: it presses bare planet, away from every shape, at the same pace,
until the damage bar is full and the level is lost.

Exit status 0 when the level ended as planned: won ("LEVEL COMPLETE" logged, the completion
panel active, the damage bar below full, time left on the countdown) or, with --misses, lost
("LEVEL Failked" logged, the failure panel active, the bar full, no shape burnt); 1 otherwise.
"""

import math
import random
import sys

from botkit import (Game, GameError, Widgets, bot_arguments, close_objective, countdown_seconds,
                    dot, fresh_data_dir, length, normalized, outcome_checks, parse_level,
                    recording, run_bot, sub, wrap_degrees, yaw)

# Real seconds a frame: a press of 0.1 s is two frames, the shortest pause six.
DT = 0.05
SCREEN = (1280, 720)
# Pixels a metre at one metre's depth: the view camera's 60 degree field across 720 pixels.
FOCAL = SCREEN[1] / 2 / math.tan(math.radians(30))
# The planet turns 2 * 250 * 0.02 = 10 degrees a frame per unit of "Mouse X", and the touch
# pad reads a drag as 100 units per screen height.
DEGREES_PER_PIXEL = 10 * 100 / SCREEN[1]
DRAG_STEP = 24  # pixels a frame: a brisk drag
EDGE = 40  # pixels kept clear of the screen's edges
HUD_BAND = 150  # pixels at the top where the HUD's bar, countdown and buttons sit
FACING = 0.3  # least cosine between a shape's way up and the way to the camera
TURN_STEP = 10  # degrees between the turns the bot weighs
HOLDS = (0.1, 0.15, 0.2, 0.25, 0.3)  # seconds a press is held
PAUSE = (0.3, 0.5)  # seconds between two presses, least and most
LATCH = 1.5  # game seconds within which the planet counts no second hit
MAX_LOOKS = 60
MAX_PRESSES = 100


class Scene(Widgets):
    """What the bot needs from one dump, for level `level`."""

    def __init__(self, dump, level):
        objects = dump["objects"]
        super().__init__(objects)
        self.frame = dump["frame"]
        by_path = {o["path"]: o for o in objects}
        earth = "Mode1Level%dPlanet/Earth" % level
        camera = "Mode1Level%dPlayer/Main Camera" % level
        for path in (earth, camera):
            if path not in by_path:
                raise GameError("the dump has no " + path)
        planet = by_path[earth]
        self.centre = tuple(planet["position"])
        self.radius = planet["scale"][0] / 2
        self.planet_screen = planet["screen"]
        self.camera = tuple(by_path[camera]["position"])
        self.shapes = [Shape(o, planet["scale"][0]) for o in objects
                       if o["path"].startswith(earth + "/") and o["tag"] == "shape"
                       and o["active"]]
        self.fill = self.fill_of("healthBar")
        self.countdown = self.text("TimeHandler")

    def facing(self, position):
        """The cosine between the planet's way up at `position` and the way to the camera."""
        return dot(normalized(sub(position, self.centre)), normalized(sub(self.camera, position)))

    def planet_pixels(self):
        """The planet's radius on the screen."""
        distance = length(sub(self.centre, self.camera))
        return FOCAL * math.tan(math.asin(min(self.radius / distance, 1.0)))

    def fill_of(self, name):
        fill = self.fill(name)
        if fill is None:
            raise GameError("the dump has no fill for " + name)
        return fill


class Shape:
    def __init__(self, o, planet_scale):
        self.name = o["name"]
        self.position = tuple(o["position"])
        self.screen = o["screen"]
        # The shapes are one shape size across at most: their largest scale in the planet's space.
        self.size = max(o["scale"]) * planet_scale

    def pixels(self):
        """Half the shape's width on the screen."""
        return FOCAL * self.size / 2 / self.screen[2]


def on_screen(point):
    x, y = point[0], point[1]
    return EDGE <= x <= SCREEN[0] - EDGE and EDGE <= y <= SCREEN[1] - HUD_BAND


def seen(scene, shape):
    return (shape.screen is not None and shape.screen[2] > 0 and on_screen(shape.screen)
            and scene.facing(shape.position) >= FACING)


def targets(scene):
    """The shapes to press after this look: those seen, none overlapping another on screen."""
    chosen = []
    for shape in sorted((s for s in scene.shapes if seen(scene, s)), key=lambda s: s.screen[2]):
        if all(math.dist(shape.screen[:2], c.screen[:2]) > shape.pixels() + c.pixels() + 4
               for c in chosen):
            chosen.append(shape)
    return chosen


def best_turn(scene):
    """The turn (degrees, smallest first among equals) that brings the most shapes round."""
    best = (0, 0)
    for step in range(1, 360 // TURN_STEP):
        turn = wrap_degrees(step * TURN_STEP)
        count = 0
        for shape in scene.shapes:
            turned = yaw(sub(shape.position, scene.centre), turn)
            position = (turned[0] + scene.centre[0], turned[1] + scene.centre[1],
                        turned[2] + scene.centre[2])
            if scene.facing(position) >= FACING + 0.1:
                count += 1
        if (count, -abs(turn)) > (best[1], -abs(best[0])):
            best = (turn, count)
    return best


def bare_point(scene):
    """The screen point on the planet's face farthest from every shape on that face."""
    cx, cy = scene.planet_screen[0], scene.planet_screen[1]
    reach = 0.7 * scene.planet_pixels()
    near = [s for s in scene.shapes if s.screen is not None and scene.facing(s.position) > 0]
    best = None
    for gx in range(-10, 11):
        for gy in range(-10, 11):
            x, y = cx + reach * gx / 10, cy + reach * gy / 10
            if math.hypot(x - cx, y - cy) > reach or not on_screen((x, y)):
                continue
            clearance = min((math.dist((x, y), s.screen[:2]) - s.pixels() for s in near),
                            default=reach)
            if best is None or clearance > best[0]:
                best = (clearance, (round(x), round(y)))
    if best is None or best[0] < 10:
        raise GameError("no bare planet to press")
    return best[1]


class Hand:
    """One input device at a person's pace: presses held 0.1 to 0.3 s, pauses of 0.3 s or
    more, and drags that start off the planet."""

    def __init__(self, device, seed):
        self.touch = device == "touch"
        self.random = random.Random(seed)
        self.presses = 0
        self.turns = 0
        self.frames = 0  # frames the bot's own commands ran

    def _verbs(self):
        return ("touch-begin", "touch-move", "touch-end") if self.touch else ("down", "move", "up")

    def _run(self, frames):
        self.frames += frames
        return "frames %d" % frames

    def pause(self):
        return self._run(math.ceil(self.random.uniform(*PAUSE) / DT - 1e-9))

    def press(self, x, y):
        begin, _, end = self._verbs()
        held = max(1, round(self.random.choice(HOLDS) / DT))
        self.presses += 1
        return ["%s %d %d" % (begin, x, y), self._run(held), "%s %d %d" % (end, x, y),
                self.pause()]

    def drag(self, start, pixels):
        """A horizontal drag of `pixels` (rightwards when positive) from `start`."""
        begin, move, end = self._verbs()
        x, y = start
        lines = ["%s %d %d" % (begin, x, y), self._run(1)]
        steps = max(1, math.ceil(abs(pixels) / DRAG_STEP))
        for k in range(1, steps + 1):
            lines += ["%s %d %d" % (move, round(x + pixels * k / steps), y), self._run(1)]
        lines += ["%s %d %d" % (end, round(x + pixels), y), self.pause()]
        self.turns += 1
        return lines


class Bot:
    def __init__(self, game, level, hand, verbose):
        self.game = game
        self.level = level
        self.hand = hand
        self.verbose = verbose

    def say(self, text):
        if self.verbose:
            print(text, flush=True)

    def look(self):
        return Scene(self.game.dump(), self.level)

    def check_not_lost(self, scene):
        if scene.active("LevelFailedPannel"):
            raise GameError("the level was lost after %d presses, damage %.1f, countdown %s"
                            % (self.hand.presses, scene.fill, scene.countdown))

    def open_level(self):
        """Closes the objective panel; returns the first look at the planet."""
        scene = close_objective(self.game, self.look)
        self.game.picture("start")
        self.opened = scene.frame
        self.level_time = countdown_seconds(scene.countdown)
        self.shapes_at_start = len(scene.shapes)
        self.say("laser level %d: %d shapes, %d s on the countdown"
                 % (self.level, len(scene.shapes), self.level_time))
        return scene

    def sky_point(self, scene, pixels):
        """Where a drag of `pixels` starts: beside the planet, on the side it moves away from,
        so that the press lands on empty sky."""
        gap = scene.planet_pixels() + 60
        side = -1 if pixels > 0 else 1
        x = scene.planet_screen[0] + side * gap
        x = min(max(x, EDGE), SCREEN[0] - EDGE)
        return round(x), round(scene.planet_screen[1])

    def end(self, won):
        """Checks the outcome in the game; returns the last look and the game's exit status."""
        reason = None if won else "Too many hits on the planet"
        self.game.send(*outcome_checks(won, reason), 'expect-no-log "[error]"')
        scene = self.look()
        return scene, self.game.finish()

    def win(self):
        scene, used = self.clear()
        end, status = self.end(won=True)
        won = (status == 0 and self.game.seen("LEVEL COMPLETE") and end.fill < 1
               and countdown_seconds(end.countdown) > 0)
        return won, "LEVEL COMPLETE" if won else "NOT WON", ("%d shapes burnt of %d with %d presses and %d turns in %.1f s of %d "
                     "(countdown %s), damage %.1f"
                     % (self.shapes_at_start - len(scene.shapes), self.shapes_at_start,
                        self.hand.presses, self.hand.turns, used, self.level_time,
                        end.countdown, end.fill))

    def clear(self):
        """Burns the planet's shapes down to the goal; returns the last look and the seconds
        it took. The level completes a few seconds later, by the shape goal."""
        scene = self.open_level()
        for _ in range(MAX_LOOKS):
            if len(scene.shapes) == 0:
                break
            chosen = targets(scene)
            if chosen:
                self.say("  press %s" % ", ".join(s.name for s in chosen))
                for shape in chosen:
                    self.game.send(*self.hand.press(round(shape.screen[0]),
                                                    round(shape.screen[1])))
            elif len(scene.shapes) <= 1:
                break  # the shape goal is met; a last one out of sight may stay
            else:
                turn, count = best_turn(scene)
                if count == 0:
                    raise GameError("no turn brings a shape round")
                pixels = round(turn / DEGREES_PER_PIXEL)
                self.say("  turn %+d degrees (drag %+d px) for %d shapes" % (turn, pixels, count))
                self.game.send(*self.hand.drag(self.sky_point(scene, pixels), pixels))
            scene = self.look()
            self.check_not_lost(scene)
        else:
            raise GameError("shapes left after %d looks" % MAX_LOOKS)
        return scene, (scene.frame - self.opened) * DT

    def lose(self):
        scene = self.open_level()
        point = bare_point(scene)
        self.say("  pressing bare planet at %s" % (point,))
        # Once the bar is full the failure panel comes up where the presses land, and a person
        # stops there: the last presses get a look each. Before, three presses (at most 2.4 s)
        # between looks count two hits at most.
        while self.hand.presses < MAX_PRESSES:
            batch = 3 if scene.fill <= 0.7 + 1e-6 else 1
            for _ in range(batch):
                self.game.send(*self.hand.press(*point))
            scene = self.look()
            if scene.fill >= 1:
                break
            self.check_not_lost(scene)
        else:
            raise GameError("the damage bar is not full after %d presses" % MAX_PRESSES)
        self.say("  damage %.1f after %d presses" % (scene.fill, self.hand.presses))
        used = (scene.frame - self.opened) * DT
        end, status = self.end(won=False)
        # Ten counted hits, each at least a latch after the one before.
        lost = (status == 0 and self.game.seen("LEVEL Failked") and end.fill == 1
                and len(end.shapes) == self.shapes_at_start and used >= 9 * LATCH)
        return lost, "LEVEL LOST" if lost else "NOT LOST", ("damage %.1f after %d presses on bare planet in %.1f s, %d of %d shapes "
                      "left" % (end.fill, self.hand.presses, used, len(end.shapes),
                                self.shapes_at_start))


def use_screen(width, height):
    """The constants of a screen of `width` x `height` pixels."""
    global SCREEN, FOCAL, DEGREES_PER_PIXEL
    SCREEN = (width, height)
    FOCAL = SCREEN[1] / 2 / math.tan(math.radians(30))
    DEGREES_PER_PIXEL = 10 * 100 / SCREEN[1]


def play(args):
    # Fresh progress and settings for every run.
    fresh_data_dir(args.data_dir)
    use_screen(*(int(n) for n in args.screen.split("x")))
    game = Game(args.game, 1, args.level, DT, args.data_dir, args.timeout, options=recording(args),
                relay=args.relay, pictures=args.pictures)
    # Each level and device gets its own run of hold and pause lengths.
    hand = Hand(args.device, args.level * 2 + (args.device == "touch"))
    bot = Bot(game, args.level, hand, args.verbose)
    name = "laser level %d (%s%s)" % (args.level, args.device, ", misses" if args.misses else "")
    return run_bot(name, game, bot.lose if args.misses else bot.win)


def main():
    parser = bot_arguments(__doc__.splitlines()[0], "laser")
    parser.add_argument("--device", choices=("mouse", "touch"), required=True)
    parser.add_argument("--misses", action="store_true",
                        help="press bare planet until the level is lost")
    parser.add_argument("--verbose", action="store_true", help="print every look and press")
    parser.add_argument("--screen", default="%dx%d" % SCREEN,
                        help="the game's screen in pixels, WxH (the web game's canvas under "
                             "--relay: 1170x2532 on a phone)")
    return play(parse_level(parser))


if __name__ == "__main__":
    sys.exit(main())
