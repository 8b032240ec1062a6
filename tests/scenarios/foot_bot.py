#!/usr/bin/env python3
"""Plays an on-foot level at a person's pace through the game's control-script input.

The bot runs `game --headless --script -` and talks to it only through script commands: `dump`
to see the scene (one line of JSON), the look axes (`axis "Mouse X"`, `axis "Mouse Y"`) to turn
and tilt the view as a drag on the look pad would, keys (`key w down` / `key w up`) to walk,
presses with the mouse (`down`/`up`, held 0.1 to 0.3 s) and `click` on the on-screen buttons.
With a finger (--device touch) it walks with the on-screen stick and turns the view by drags
on the look pad, as a phone's player does.

Mode 1 (the laser): it presses every shape it can see from where it stands, turning towards
those it cannot and walking up to those that something hides. In the house it burns the
yard's shape while it watches the ghost walk its round until it has seen where the ghost turns
back at both ends, crosses the yard at a moment the whole walk keeps out of the ghost's reach,
opens the front door with the door button the crosshair offers, burns the living room's shapes,
and steps into the nursery while its camera looks at the other doorway. Mode 2 (the
launcher): it watches the planes (in the house, from the back garden it reaches through the
nursery), turns the view to where the nearest one will be when a rocket reaches it, and
presses FIRE, until the level's number of planes is down.

Exit status 0 when the level is won within its time ("LEVEL COMPLETE" logged, the completion
panel active, time left on the countdown, the damage bar below full in mode 1); 1 otherwise.
"""

import math
import random
import sys

import hunter_rounds
import stealth_plays
import stealth_view
from botkit import (Game, GameError, Widgets, bot_arguments, close_objective, countdown_seconds,
                    drag_lines, fresh_data_dir, length, normalized, outcome_checks, parse_level, recording,
                    run_bot, sub)

DT = 0.05  # real seconds a frame
SCREEN = (1280, 720)
LOOK_DEGREES = 2.0  # the player's turn per unit of a look axis
MOST_AXIS = 1.5  # look-axis units a frame: a brisk drag
HOLDS = (0.1, 0.15, 0.2, 0.25, 0.3)  # seconds a press is held
PAUSE = (0.3, 0.5)  # seconds between two presses
# Pixels kept clear: the HUD's top band, the inventory panel at the bottom, the edges.
LEFT, RIGHT, BOTTOM, TOP = 60, SCREEN[0] - 60, 110, SCREEN[1] - 150
LOOK_PAD = 100  # look-axis units the look pad reads from a drag of one screen height
SWIPE = 3  # a finger's drag on the look pad is this many brisk drags a frame: a swipe
WALK_SPEED = 3.5  # metres per second of game time
DOOR_STAND = 1.2  # metres before the front door where the player stands to open it
TURN_SECONDS = 0.3  # game seconds a turn takes at most before a walk
CROSSING_MARGIN = 0.5  # metres kept beyond a creature's reach on a timed walk past its round
ROCKET_SPEED = 60.0  # world units per second of game time
MUZZLE = 1.6  # metres before the eye where a rocket starts
# Where the laser's fire point sits from the eye, in the view's own axes: right, below, ahead.
LASER_FIRE_POINT = (0.2, 0.26, 0.5 + 0.3 * 0.4)
MAX_LOOKS = 80
# The house's way in, as a player learns it: the front wall's z, the living room's side of
# the inner wall, and where to stand on the way.
HOUSE_FRONT, INNER_WALL = 19.0, 24.5
LIVING_ROOM_SPOT = (0.0, 0.0, 21.0)
# The way into the nursery keeps to the doorway's east side and the inner wall, where the
# nursery's camera looks only at one end of its sweep.
BEDROOM_DOORWAY = (-2.5, 0.0, 23.6)
NURSERY_THRESHOLD = (-2.5, 0.0, 25.0)
NURSERY_SPOT = (-0.9, 0.0, 26.0)
DOORWAY_MARGIN = 0.5  # metres kept off a camera's view on a timed step past it
BACK_DOORWAY = (-1.0, 0.0, 28.0)
BACK_GARDEN_SPOT = (-1.0, 0.0, 31.5)


def yaw_pitch(forward):
    """Degrees: the turn from +z towards +x, and the tilt upwards."""
    return (math.degrees(math.atan2(forward[0], forward[2])),
            math.degrees(math.asin(max(-1.0, min(1.0, forward[1])))))


def game_seconds(scene):
    """The game time of a look (the time scale holds for a whole level)."""
    return scene.frame * DT * scene.time_scale


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


class Scene(Widgets):
    def __init__(self, dump, mode, level):
        objects = dump["objects"]
        super().__init__(objects)
        self.frame = dump["frame"]
        self.time_scale = dump["timeScale"]
        self.by_path = {o["path"]: o for o in objects}
        root = "Mode%dLevel%dPlanet/" % (mode, level)
        rig = "Mode%dLevel%dPlayer" % (mode, level)
        camera = self.by_path.get(rig + "/FirstPersonCamera")
        if camera is None:
            raise GameError("the dump has no " + rig + "/FirstPersonCamera")
        self.eye = tuple(camera["position"])
        self.rig = rig
        self.shapes = [o for o in objects if o["path"].startswith(root) and o["tag"] == "shape"
                       and o["active"]]
        self.planes = {o["path"]: tuple(o["position"]) for o in objects
                       if o["path"].startswith(root) and o["tag"] == "Plane" and o["active"]}
        muzzle = self.by_path.get(rig + "/FirstPersonCamera/RocketLauncher/RocketPos")
        fire = self.by_path.get(rig + "/FirstPersonCamera/Lasers1/firePoint")
        if muzzle is not None:
            # The launcher's muzzle lies on the view's axis.
            self.forward = normalized(sub(tuple(muzzle["position"]), self.eye))
        elif fire is not None:
            # The laser's fire point sits right of, below and before the view's axis: its
            # height above the eye gives the tilt, then its way along the ground the turn.
            d = sub(tuple(fire["position"]), self.eye)
            right, down, ahead = LASER_FIRE_POINT
            tilt = (math.asin(max(-1.0, min(1.0, d[1] / math.hypot(down, ahead))))
                    + math.atan2(down, ahead))
            level = down * math.sin(tilt) + ahead * math.cos(tilt)
            turn = math.atan2(d[0], d[2]) - math.atan2(right, level)
            self.forward = (math.sin(turn) * math.cos(tilt), math.sin(tilt),
                            math.cos(turn) * math.cos(tilt))
        else:
            raise GameError("the dump shows neither the laser nor the launcher")
        self.countdown = self.text("TimeHandler")
        self.fill = self.fill_named("healthBar")
        self.feet = tuple(self.by_path[rig]["position"])
        self.hunters, self.views = stealth_view.read(objects, root)

    def fill_named(self, name):
        return self.fill(name)


STICK_REACH = 115  # pixels from the walking stick's middle to its rim


def use_screen(width, height):
    """The constants of a screen of `width` x `height` pixels, whose HUD is drawn at the
    scale the game's canvases take there (that of 1280 x 720, matched half by width, half by
    height)."""
    global SCREEN, LEFT, RIGHT, BOTTOM, TOP, STICK_REACH
    ui = math.sqrt(width / 1280 * height / 720)
    SCREEN = (width, height)
    LEFT, RIGHT, BOTTOM, TOP = 60 * ui, width - 60 * ui, 110 * ui, height - 150 * ui
    STICK_REACH = 115 * ui


def on_screen(screen, touch=False):
    """Inside the clear part of the screen; on a touch screen, off the walking stick too."""
    if screen is None or screen[2] <= 0:
        return False
    x, y = screen[0], screen[1]
    stick = LEFT + 2 * STICK_REACH + STICK_REACH / 5
    if touch and x < stick and y < stick:
        return False
    return LEFT <= x <= RIGHT and BOTTOM <= y <= TOP


class Bot:
    def __init__(self, game, mode, level, seed, verbose, touch=False):
        self.game = game
        self.dt = DT
        self.touch = touch
        self.mode = mode
        self.level = level
        self.random = random.Random(seed)
        self.verbose = verbose
        self.presses = 0
        self.turns = 0
        self.shots = 0
        self.walked = 0.0
        self.closest = {}  # metres to spare that each creature left the player at its nearest
        self.last_hunters = None  # (frame, {name: position}) of the last look at the hunters
        self.rounds = hunter_rounds.Rounds()  # what the looks have shown of their rounds
        # What this level logs starts here (a run may have played others before).
        self.since = len(game.log)

    def say(self, text):
        if self.verbose:
            print(text, flush=True)

    def look(self):
        scene = Scene(self.game.dump(), self.mode, self.level)
        self.rounds.watch(game_seconds(scene), scene.hunters)
        return scene

    def pause(self):
        return "frames %d" % math.ceil(self.random.uniform(*PAUSE) / DT - 1e-9)

    def turn(self, degrees_right, degrees_up=0.0):
        """Turns the view as a drag on the look pad does, a brisk drag's worth a frame: the
        look axes, or on a touch screen the finger's drags themselves."""
        most = max(abs(degrees_right), abs(degrees_up)) / LOOK_DEGREES
        if most < 1e-6:
            return
        if self.touch:
            self.drag_look(degrees_right, degrees_up)
            return
        frames = max(1, math.ceil(most / MOST_AXIS - 1e-9))
        x = degrees_right / LOOK_DEGREES / frames
        y = degrees_up / LOOK_DEGREES / frames
        lines = []
        if abs(x) > 0:
            lines.append('axis "Mouse X" %.6f' % x)
        if abs(y) > 0:
            lines.append('axis "Mouse Y" %.6f' % y)
        lines += ["frames %d" % frames, 'axis "Mouse X" 0', 'axis "Mouse Y" 0']
        self.game.send(*lines)
        self.turns += 1

    def drag_look(self, degrees_right, degrees_up):
        """Drags a finger over the look pad in the screen's upper part, away from the stick,
        the buttons and the ground, in as many strokes as the screen's width and that band
        need."""
        per_degree = SCREEN[1] / LOOK_DEGREES / LOOK_PAD
        left = [degrees_right * per_degree, degrees_up * per_degree]
        wide, high = RIGHT - LEFT - 2 * STICK_REACH, 0.15 * SCREEN[1]
        step = SWIPE * MOST_AXIS / LOOK_PAD * SCREEN[1]
        while abs(left[0]) >= 1 or abs(left[1]) >= 1:
            dx = max(-wide, min(wide, left[0]))
            dy = max(-high, min(high, left[1]))
            x = LEFT + STICK_REACH if dx > 0 else RIGHT - STICK_REACH
            y = 0.72 * SCREEN[1] - dy / 2
            self.game.send(*drag_lines(True, (round(x), round(y)), (round(dx), round(dy)), step),
                           "frames 2")
            left = [left[0] - round(dx), left[1] - round(dy)]
        self.turns += 1

    def turn_towards(self, scene, point):
        want_yaw, want_pitch = yaw_pitch(normalized(sub(point, scene.eye)))
        yaw, pitch = yaw_pitch(scene.forward)
        self.turn(wrap(want_yaw - yaw), want_pitch - pitch)

    def pick_hold(self):
        """Seconds a person holds a press."""
        return self.random.choice(HOLDS)

    def press(self, x, y, hold=None):
        held = max(1, round((hold or self.pick_hold()) / DT))
        begin, end = ("touch-begin", "touch-end") if self.touch else ("down", "up")
        self.game.send("%s %d %d" % (begin, x, y), "frames %d" % held, "%s %d %d" % (end, x, y),
                       self.pause())
        self.presses += 1

    def open_level(self):
        scene = close_objective(self.game, self.look)
        self.game.picture("start")
        self.opened = scene.frame
        self.level_time = countdown_seconds(scene.countdown)
        return scene

    def check_not_lost(self, scene):
        if scene.active("LevelFailedPannel"):
            raise GameError("the level was lost after %d presses, countdown %s"
                            % (self.presses, scene.countdown))

    # --- the hunters ----------------------------------------------------------------------

    def keep_clear(self, scene):
        """Walks straight away from a creature that has come too near, as often as it takes;
        returns the look after it."""
        for _ in range(6):
            near = [h for h in scene.hunters if h.room(scene.feet) < 0]
            self.note_hunters(scene)
            if not near:
                return scene
            away = normalized(sub(stealth_view.flat(scene.feet),
                                  stealth_view.flat(near[0].position)))
            self.say("  away from the %s, %.1f m off" % (near[0].name.lower(),
                                                          length(sub(scene.feet,
                                                                     near[0].position))))
            point = tuple(scene.eye[i] + 3 * away[i] for i in range(3))
            self.turn_towards(scene, point)
            self.walk_metres(self.look(), 2.5)
            scene = self.look()
        return scene

    def note_hunters(self, scene):
        """Keeps how near each creature has come, for the summary."""
        for h in scene.hunters:
            room = h.room(scene.feet) + h.slack
            self.closest[h.name] = min(self.closest.get(h.name, room), room)

    def hunter_velocity(self, scene):
        """Metres a game second each creature walked between the last two looks."""
        velocity = {}
        last = self.last_hunters
        if last is not None and scene.frame > last[0]:
            seconds = (scene.frame - last[0]) * DT * scene.time_scale
            for h in scene.hunters:
                if h.name in last[1] and seconds > 0:
                    velocity[h.name] = tuple((h.position[i] - last[1][h.name][i]) / seconds
                                             for i in range(3))
        self.last_hunters = (scene.frame, {h.name: h.position for h in scene.hunters})
        return velocity

    def safe_walk(self, scene, end, seconds, linger=2.5):
        """No camera on the way, and no creature, walking on as it walks now, near the player
        on the walk or while it stays at the end for `linger` seconds."""
        if not stealth_view.walk_is_clear(scene.views, scene.feet, end):
            return False
        velocity = self.hunter_velocity(scene)
        for h in scene.hunters:
            v = velocity.get(h.name)
            if v is None:
                if h.room(end) <= seconds + linger:
                    return False
                continue
            steps = 12
            for k in range(steps + 1):
                t = (seconds + linger) * k / steps
                along = min(1.0, t / seconds) if seconds > 0 else 1.0
                feet = tuple(scene.feet[i] + (end[i] - scene.feet[i]) * along for i in range(3))
                ahead = stealth_view.Hunter(h.name, tuple(h.position[i] + v[i] * t
                                                          for i in range(3)))
                if ahead.room(feet) < 0:
                    return False
        return True

    def wait_until_safe(self, scene, end, seconds, linger=2.5):
        """Stands, keeping clear, until the walk to `end` is safe; returns the look then."""
        for _ in range(200):
            if self.safe_walk(scene, end, seconds, linger):
                return scene
            self.say("  wait: the walk to %.1f %.1f is watched" % (end[0], end[2]))
            self.game.send("frames 6")
            scene = self.keep_clear(self.look())
        raise GameError("no safe moment to walk to %.1f %.1f" % (end[0], end[2]))

    def hunters_kept_off(self):
        return ", ".join("%s kept %.1f m beyond its reach" % (name.lower(), room)
                         for name, room in sorted(self.closest.items()))

    # --- mode 1 ---------------------------------------------------------------------------

    def front_door(self, scene):
        door = scene.by_path["Mode%dLevel%dPlanet/FrontDoorHinge/FrontDoor"
                             % (self.mode, self.level)]
        return tuple(door["position"])

    def crossing_is_safe(self, scene, end, seconds):
        """Walking straight to `end` from now on, `seconds` long, keeps beyond the reach of
        every creature, as far as where it will be is known from its round."""
        for h in scene.hunters:
            steps = 16
            for k in range(steps + 1):
                t = seconds * k / steps
                ahead = self.rounds.at(h.name, game_seconds(scene) + t)
                if ahead is None:
                    return False
                feet = tuple(scene.feet[i] + (end[i] - scene.feet[i]) * k / steps
                             for i in range(3))
                if (length(sub(stealth_view.flat(feet), stealth_view.flat(ahead)))
                        < h.reach + CROSSING_MARGIN):
                    return False
        return True

    def walk_to_the_door(self, scene):
        """Watches the ghost's round from where the player stands until it has seen where it
        turns back at both ends, then, at a moment the whole walk keeps out of its reach,
        walks up the path to stand just before the front door, and opens it with the door
        button the crosshair offers."""
        target = self.front_door(scene)
        for _ in range(400):
            flat_eye = (target[0], scene.eye[1], target[2])
            distance = length(sub(flat_eye, scene.eye)) - DOOR_STAND
            along = normalized(sub(flat_eye, scene.eye))
            end = tuple(scene.feet[i] + along[i] * distance for i in range(3))
            # The turn towards the door takes a few frames before the walk.
            seconds = distance / WALK_SPEED + TURN_SECONDS
            if self.crossing_is_safe(scene, end, seconds):
                break
            self.game.send("frames 6")
            scene = self.look()
        else:
            raise GameError("no moment to cross the yard unseen")
        self.turn_towards(scene, (target[0], scene.eye[1], target[2]))
        scene = self.look()
        distance = length(sub((target[0], scene.eye[1], target[2]), scene.eye)) - DOOR_STAND
        frames = max(1, math.ceil(distance / WALK_SPEED / (DT * scene.time_scale)))
        self.say("  walk %.1f m to the front door (%d frames) at %.1f s"
                 % (distance, frames, (scene.frame - self.opened) * DT))
        self.walk(scene, frames)
        self.walked += distance
        scene = self.look()
        self.turn_towards(scene, (target[0], scene.eye[1], target[2]))
        scene = self.look()
        if not scene.active("GeneralDoorButton"):
            raise GameError("no door button in front of the door, at %s" % (scene.eye,))
        stealth_plays.press_button(self, scene, "GeneralDoorButton")
        self.game.send("wait 0.5")
        self.say("  opened the front door")
        return self.look()

    def walk(self, scene, frames):
        """Straight ahead for `frames` frames: "w" held, or the walking stick pushed all the way
        up on a touch screen."""
        stick = scene.by_path.get(scene.rig + "/FootHud/MoveStick")
        if self.touch and stick is not None and stick["active"]:
            x, y = round(stick["screen"][0]), round(stick["screen"][1])
            self.say("  (on the stick at %d %d)" % (x, y))
            self.game.send("touch-begin %d %d" % (x, y), "frames 1",
                           "touch-move %d %d" % (x, y + STICK_REACH), "frames %d" % (frames // 2))
            if self.walked == 0:
                self.game.picture("walk")  # the first walk, the stick's knob pushed
            self.game.send("frames %d" % (frames - frames // 2),
                           "touch-end %d %d" % (x, y + STICK_REACH), "frames 6")
        else:
            self.game.send("key w down", "frames %d" % frames, "key w up", "frames 6")

    def walk_to(self, scene, point):
        """Straight to `point` on the ground without turning: the walking stick pushed to its
        rim the way the point lies from where the view faces."""
        stick = scene.by_path[scene.rig + "/FootHud/MoveStick"]
        x, y = round(stick["screen"][0]), round(stick["screen"][1])
        way = sub(stealth_view.flat(point), stealth_view.flat(scene.feet))
        metres = length(way)
        turn = math.radians(yaw_pitch(scene.forward)[0])
        ahead = (way[0] * math.sin(turn) + way[2] * math.cos(turn)) / metres
        aside = (way[0] * math.cos(turn) - way[2] * math.sin(turn)) / metres
        push = (round(x + aside * STICK_REACH), round(y + ahead * STICK_REACH))
        frames = max(1, math.ceil(metres / WALK_SPEED / (DT * scene.time_scale)))
        self.game.send("touch-begin %d %d" % (x, y), "frames 1", "touch-move %d %d" % push,
                       "frames %d" % frames, "touch-end %d %d" % push, "frames 6")
        self.walked += metres

    def walk_metres(self, scene, metres):
        """Straight ahead for about `metres` at walking pace."""
        self.walk(scene, max(1, math.ceil(metres / WALK_SPEED / (DT * scene.time_scale))))
        self.walked += metres

    def indoors(self, shape):
        """Behind the house's walls (the house) or the shed's (the hunt)."""
        x, _, z = shape["position"]
        return z >= HOUSE_FRONT if self.level == 4 else (abs(x) < 5 and 16 < z < 24)

    # --- the house's way in ---------------------------------------------------------------

    def burn_in_sight(self, scene, south, north):
        """Presses every shape standing between `south` and `north` (z) that the view can
        turn to, twice at most each; returns the look after."""
        tries = {}
        for _ in range(MAX_LOOKS):
            scene = self.keep_clear(scene)
            left = [o for o in scene.shapes if south <= o["position"][2] < north
                    and tries.get(o["name"], 0) < 2]
            if not left or len(scene.shapes) <= 1:
                return scene
            shape = left[0]
            if not on_screen(shape["screen"], self.touch):
                self.turn_towards(scene, tuple(shape["position"]))
                scene = self.look()
                shape = next((o for o in scene.shapes if o["name"] == shape["name"]), None)
                if shape is None or not on_screen(shape["screen"], self.touch):
                    tries[left[0]["name"]] = 2
                    continue
            self.say("  press %s at %d %d from %.1f %.1f (damage %.1f)"
                     % (shape["name"], shape["screen"][0], shape["screen"][1], scene.feet[0],
                        scene.feet[2], scene.fill))
            self.press(round(shape["screen"][0]), round(shape["screen"][1]))
            tries[shape["name"]] = tries.get(shape["name"], 0) + 1
            scene = self.look()
        return scene

    def go(self, scene, point):
        """Walks to the point (on the ground) at a moment no hunter or camera meets it."""
        for _ in range(8):
            if length(sub(stealth_view.flat(point), stealth_view.flat(scene.feet))) < 0.4:
                break
            scene = self.walk_towards(scene, (point[0], 0.0, point[2]), 0.0)
        return scene

    def into_the_nursery(self, scene):
        """From the bedroom doorway's living-room side, waits until the nursery's camera has
        swept off the way in and keeps turning away, then walks through the doorway and along
        the inner wall to where its view never reaches."""
        legs = (NURSERY_THRESHOLD, NURSERY_SPOT)

        def clear(look):
            start = look.feet
            for leg in legs:
                if not stealth_view.walk_is_clear(look.views, start, leg, margin=DOORWAY_MARGIN):
                    return False
                start = leg
            return True

        def off_the_way(look):
            return min(length(sub(stealth_view.flat(v.spot(0.9)), NURSERY_THRESHOLD))
                       for v in look.views)

        if self.touch:
            # A finger's turn takes longer than the camera's blind time leaves: face the way
            # in first, then walk both legs with the stick pushed along them.
            self.turn_towards(scene, (legs[0][0], scene.eye[1], legs[0][2]))
            scene = self.look()
        for _ in range(200):
            later = self.look()
            if clear(later) and off_the_way(later) > off_the_way(scene) + 0.02:
                for leg in legs:
                    if self.touch:
                        self.walk_to(later, leg)
                    else:
                        self.turn_towards(later, (leg[0], later.eye[1], leg[2]))
                        later = self.look()
                        self.walk_metres(later, length(sub(leg, stealth_view.flat(later.feet))))
                    later = self.look()
                return later
            scene = later
            self.game.send("frames 3")
        raise GameError("the nursery's camera never turned away")

    def into_the_living_room(self, scene):
        """Across the yard past the ghost, through the front door, and to the living room's
        middle at a moment its camera looks elsewhere."""
        return self.go(self.walk_to_the_door(scene), LIVING_ROOM_SPOT)

    def through_the_house(self, scene):
        """Up the path, through the front door and the living room, into the nursery."""
        scene = self.into_the_living_room(scene)
        if self.mode == 1:
            scene = self.burn_in_sight(scene, HOUSE_FRONT, INNER_WALL)
        scene = self.go(scene, BEDROOM_DOORWAY)
        return self.into_the_nursery(scene)

    def clear_house(self):
        scene = self.open_level()
        scene = self.burn_in_sight(scene, -100, HOUSE_FRONT)
        scene = self.through_the_house(scene)
        return self.burn_in_sight(scene, INNER_WALL, 100)

    def walk_towards(self, scene, point, keep):
        """Turns to the point and walks straight at it until `keep` metres short of it, at most
        four metres at a time."""
        flat = (point[0], scene.eye[1], point[2])
        distance = min(length(sub(flat, scene.eye)) - keep, 4.0)
        if distance <= 0.2:
            return scene
        along = normalized(sub(flat, scene.eye))
        end = tuple(scene.feet[i] + along[i] * distance for i in range(3))
        scene = self.wait_until_safe(scene, end, distance / WALK_SPEED)
        self.turn_towards(scene, flat)
        scene = self.look()
        distance = min(length(sub(flat, scene.eye)) - keep, 4.0)
        if distance <= 0.2:
            return scene
        frames = max(1, math.ceil(distance / WALK_SPEED / (DT * scene.time_scale)))
        self.say("  walk %.1f m" % distance)
        self.walk(scene, frames)
        self.walked += distance
        return self.look()

    def clear(self):
        scene = self.open_level()
        door_open = False
        tries = {}
        walks = {}
        for _ in range(MAX_LOOKS):
            self.check_not_lost(scene)
            scene = self.keep_clear(scene)
            if len(scene.shapes) <= 1:
                break
            # Those indoors show only through an open door; one that two presses did not burn
            # stands behind something, until the bot has walked up to it.
            seen = [s for s in scene.shapes if on_screen(s["screen"], self.touch)
                    and (door_open or not self.indoors(s)) and tries.get(s["name"], 0) < 2]
            if seen:
                # The one nearest the middle of the view first.
                shape = min(seen, key=lambda s: math.hypot(s["screen"][0] - SCREEN[0] / 2,
                                                           s["screen"][1] - SCREEN[1] / 2))
                self.say("  press %s at %d %d" % (shape["name"], shape["screen"][0],
                                                  shape["screen"][1]))
                self.press(round(shape["screen"][0]), round(shape["screen"][1]))
                tries[shape["name"]] = tries.get(shape["name"], 0) + 1
                scene = self.look()
                continue
            yaw = yaw_pitch(scene.forward)[0]

            def bearing(s):
                return abs(wrap(yaw_pitch(normalized(sub(tuple(s["position"]), scene.eye)))[0]
                                - yaw))

            outside = [s for s in scene.shapes if not self.indoors(s)]
            unseen = [s for s in outside if tries.get(s["name"], 0) < 2]
            hidden = [s for s in outside if tries.get(s["name"], 0) >= 2
                      and walks.get(s["name"], 0) < 2]
            if unseen:
                shape = min(unseen, key=bearing)
                point = tuple(shape["position"])
                self.say("  turn towards %s" % shape["name"])
                self.turn_towards(scene, (point[0], scene.eye[1], point[2]))
            elif hidden:
                shape = min(hidden, key=lambda s: length(sub(tuple(s["position"]), scene.eye)))
                self.say("  walk up to %s" % shape["name"])
                scene = self.walk_towards(scene, tuple(shape["position"]), 2.5)
                walks[shape["name"]] = walks.get(shape["name"], 0) + 1
                tries[shape["name"]] = 0
                continue
            elif self.level == 4 and not door_open:
                scene = self.walk_to_the_door(scene)
                door_open = True
                continue
            else:
                raise GameError("no shape left in sight")
            scene = self.look()
        else:
            raise GameError("shapes left after %d looks" % MAX_LOOKS)
        return scene

    def finish(self, finish):
        """Ends the game's run (`finish`), or waits for the checks sent so far; the status."""
        if finish:
            return self.game.finish()
        self.game.dump()
        return 0

    def win_laser(self, finish=True):
        scene = self.clear_house() if self.level == 4 else self.clear()
        used = (scene.frame - self.opened) * DT
        self.say("  shapes left: %s" % ", ".join(o["name"] for o in scene.shapes))
        self.game.send(*outcome_checks(True), *stealth_plays.UNSEEN, 'expect-no-log "[error]"')
        end = self.look()
        status = self.finish(finish)
        won = (status == 0 and self.game.seen("LEVEL COMPLETE", self.since) and end.fill < 1
               and countdown_seconds(end.countdown) > 0)
        return won, ("%d presses, %d turns, %.1f m walked in %.1f s of %d (countdown %s), "
                     "damage %.1f; %s" % (self.presses, self.turns, self.walked, used,
                                          self.level_time, end.countdown, end.fill,
                                          self.hunters_kept_off()))

    # --- mode 2 ---------------------------------------------------------------------------

    def aim_point(self, scene, position, velocity, frames_to_fire):
        """Where the plane will be when a rocket fired `frames_to_fire` frames from now meets
        it, velocities in world units a frame."""
        step = ROCKET_SPEED * DT * scene.time_scale
        flight = 0.0
        point = position
        for _ in range(4):
            point = tuple(position[i] + velocity[i] * (frames_to_fire + flight) for i in range(3))
            flight = max(0.0, (length(sub(point, scene.eye)) - MUZZLE) / step)
        return point

    def kills(self):
        return sum(1 for line in self.game.log[self.since:] if "Dead Enemies" in line)

    def win_rockets(self, finish=True):
        scene = self.open_level()
        if self.level == 4:
            # The planes loop over the back garden, behind the house.
            scene = self.through_the_house(scene)
            scene = self.go(scene, BACK_DOORWAY)
            scene = self.go(scene, BACK_GARDEN_SPOT)
        targets = int(scene.text("TargetEnemies"))
        for _ in range(MAX_LOOKS):
            if self.kills() >= targets or self.game.seen("Level Complete", self.since):
                break
            self.check_not_lost(scene)
            scene = self.keep_clear(scene)
            self.game.send("frames 4")
            later = self.look()
            velocity = {p: tuple((later.planes[p][i] - scene.planes[p][i]) / 4 for i in range(3))
                        for p in later.planes if p in scene.planes}
            if not velocity:
                raise GameError("no plane left to shoot at")
            yaw, pitch = yaw_pitch(later.forward)

            def offset(path):
                want = yaw_pitch(normalized(sub(later.planes[path], later.eye)))
                return math.hypot(wrap(want[0] - yaw), want[1] - pitch)

            path = min(velocity, key=offset)
            # Turn to where it will be, then once more, finely, from where the turn ended.
            for fine in (False, True):
                point = self.aim_point(later, later.planes[path], velocity[path],
                                       2 if fine else 6)
                self.turn_towards(later, point)
                later = self.look()
                if path not in later.planes:
                    break
            if path not in later.planes:
                scene = later
                continue
            before = self.kills()
            self.game.send("click FireButton")
            self.shots += 1
            flight = length(sub(later.planes[path], later.eye)) / (ROCKET_SPEED * DT *
                                                                  later.time_scale)
            self.game.send("frames %d" % (math.ceil(flight) + 4))
            scene = self.look()
            self.say("  fired at %s: %s" % (path.rsplit("/", 1)[1],
                                            "down" if self.kills() > before else "missed"))
        else:
            raise GameError("planes left after %d looks" % MAX_LOOKS)
        self.game.send("frames 4")
        end = self.look()
        countdown = end.countdown
        used = (end.frame - self.opened) * DT * end.time_scale
        self.game.send(*outcome_checks(True), *stealth_plays.UNSEEN, 'expect-no-log "[error]"')
        status = self.finish(finish)
        won = (status == 0 and self.game.seen("LEVEL COMPLETE", self.since)
               and countdown_seconds(countdown) > 0)
        return won, ("%d of %d planes down with %d rockets and %d turns in %.1f game s of %d "
                     "(countdown %s); %s" % (self.kills(), targets, self.shots, self.turns, used,
                                             self.level_time, countdown,
                                             self.hunters_kept_off()))


def play(args):
    fresh_data_dir(args.data_dir)
    use_screen(*(int(n) for n in args.screen.split("x")))
    game = Game(args.game, args.mode, args.level, DT, args.data_dir, args.timeout,
                quiet=("[info] Moving", "[info] Enemy aLIVE"), options=recording(args),
                relay=args.relay, pictures=args.pictures)
    touch = args.device == "touch"
    bot = Bot(game, args.mode, args.level, args.mode * 10 + args.level + touch, args.verbose,
              touch)

    def outcome():
        if args.play != "win":
            return stealth_plays.PLAYS[args.play](bot)
        won, summary = bot.win_laser() if args.mode == 1 else bot.win_rockets()
        return won, "LEVEL COMPLETE" if won else "NOT WON", summary

    return run_bot("on-foot level %d of mode %d (%s, %s)" % (args.level, args.mode, args.device,
                                                            args.play), game, outcome)


def main():
    parser = bot_arguments(__doc__.splitlines()[0], "on-foot")
    parser.add_argument("--mode", type=int, choices=(1, 2), required=True)
    parser.add_argument("--device", choices=("mouse", "touch"), default="mouse",
                        help="presses with the mouse and walks with the keys, or presses with a "
                        "finger, walks with the on-screen stick and looks round with drags on "
                        "the look pad (laser mode)")
    parser.add_argument("--play", choices=("win",) + tuple(stealth_plays.PLAYS), default="win",
                        help="win by the mode's goal; or " + stealth_plays.PLAYS_HELP)
    parser.add_argument("--verbose", action="store_true", help="print every look and press")
    parser.add_argument("--screen", default="%dx%d" % SCREEN,
                        help="the game's screen in pixels, WxH (the web game's canvas under "
                             "--relay: 1170x2532 on a phone)")
    return play(parse_level(parser))


if __name__ == "__main__":
    sys.exit(main())
