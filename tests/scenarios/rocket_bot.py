#!/usr/bin/env python3
"""Plays one rocket-mode level to the end through the game's control-script input.

The bot runs `game --headless --script -` and talks to it only through script commands: `dump`
to see the scene (one line of JSON), `axis "Mouse X"` to turn the planet under the planes,
`click FireButton` to fire, `frames N` to let time pass, and the expectations at the end.

Dumps are costly (the whole scene, every level's objects), so the bot reads the sky a few times
and plays from a model of it in between: planes fly straight at their loop's next point a fixed
distance per physics step and move on when within half a unit of it; the planet only turns about
its upright axis, so a plane's height does not depend on the turning; a rocket flies straight
along the launcher's line. From two dumps (and a sighting shot for the rocket's speed) the bot
plans every remaining shot: for each it picks the plane and the moment its rocket meets that
plane on the line of fire, turns the planet so the plane is there, and presses FIRE early by
the rocket's flight time. A dump after the shots checks the outcome; misses are planned again.
The model works on the dump's world positions, which the screen points are projections of.

--verbose prints the plan; --trace adds dumps around every strike to show which plane went.

Exit status 0 when "LEVEL COMPLETE" was logged, the completion panel is active and the countdown
had time left; 1 otherwise.
"""

import math
import sys

from botkit import (Game, GameError, Widgets, add, bot_arguments, countdown_seconds, cross, dot,
                    drag_lines, fresh_data_dir, length, mul, normalized, outcome_checks, parse_level,
                    recording, run_bot, sub, wrap_degrees, yaw)

# Real seconds a frame. The launcher sets the time scale to 0.5, so a frame is 0.02 game
# seconds: exactly one physics step, which keeps the model's steps and the game's in lockstep.
DT = 0.04
STEP = 0.02  # game seconds a physics step
TIME_SCALE = 0.5
# The launcher takes a press again 0.5 game seconds (25 frames) after a shot; two spare frames.
COOLDOWN_FRAMES = 27
# The planet turns 0.3 * 250 * 0.02 = 1.5 degrees a frame per unit of "Mouse X".
DEGREES_PER_AXIS_FRAME = 1.5
MAX_AXIS = 4.0  # a brisk drag; keeps the turning humanly plausible
ARRIVAL = 0.5  # a plane heads for the next point once this close to its current one

# With a finger: the screen (the web game's canvas on a phone), the planet's turn for a drag
# of one screen height (1.5 degrees a unit of "Mouse X", 100 units a height), a brisk drag's
# pixels a frame, where drags keep off the edges, frames for a drag's end to reach the game, and
# how far ahead a press is timed.
TOUCH_SCREEN = (1170, 2532)
TOUCH_DEGREES_PER_HEIGHT = DEGREES_PER_AXIS_FRAME * 100
TOUCH_STEP = 80
TOUCH_EDGE = 80
TOUCH_SETTLE = 4
TOUCH_HORIZON = 150

# Collision shapes, as the level builds them (the dump does not carry collider sizes).
PLANE_HALF = (1.05, 0.45, 0.9)  # the plane's box: wings, height, length
ROCKET_RADIUS = 0.3
ROCKET_BACK = 3.2  # the rocket's capsule reaches back over one step of the fastest launch
ROCKET_FRONT = 0.2
PLANE_REACH = math.sqrt(sum(h * h for h in PLANE_HALF))
# Prediction slack: a planned hit must still touch a box this much smaller all round, and no
# other plane may come within this much of the rocket before or with its target.
MARGIN = 0.2


# --- reading a dump -------------------------------------------------------------------------


class Scene(Widgets):
    """What the bot needs from one dump, for level `level`."""

    def __init__(self, dump, level):
        self.frame = dump["frame"]
        self.time_scale = dump["timeScale"]
        objects = dump["objects"]
        super().__init__(objects)
        by_path = {o["path"]: o for o in objects}
        planet = "Mode2Level%dPlanet" % level
        rig = "Mode2Level%dPlayer/Main Camera" % level
        for path in (planet + "/Earth", rig, rig + "/RocketLauncher",
                     rig + "/RocketLauncher/RocketPos", rig + "/Crosshair"):
            if path not in by_path:
                raise GameError("the dump has no " + path)
        self.by_path = by_path
        self.centre = tuple(by_path[planet + "/Earth"]["position"])
        self.camera = tuple(by_path[rig]["position"])
        self.launcher = tuple(by_path[rig + "/RocketLauncher"]["position"])
        self.muzzle = tuple(by_path[rig + "/RocketLauncher/RocketPos"]["position"])
        self.crosshair = by_path[rig + "/Crosshair"]
        self.loops = {}  # loop name -> [target point world positions]
        self.planes = {}  # plane path -> world position, active planes only
        prefix = planet + "/Earth/"
        for o in objects:
            path = o["path"]
            if not path.startswith(prefix):
                continue
            parts = path[len(prefix):].split("/")
            if len(parts) != 2 or not parts[0].startswith("Loop"):
                continue
            if parts[1].startswith("TargetPos"):
                number = int(parts[1][len("TargetPos"):])
                points = self.loops.setdefault(parts[0], {})
                points[number] = tuple(o["position"])
            elif o["tag"] == "Plane" and o["active"]:
                self.planes[path] = tuple(o["position"])
        self.loops = {name: [points[k] for k in sorted(points)]
                      for name, points in self.loops.items()}
        self.rockets = [tuple(o["position"]) for o in objects
                        if o["path"] == "Rocket" and o["active"]]


# --- the model ------------------------------------------------------------------------------


def move_towards(p, goal, distance):
    d = sub(goal, p)
    n = length(d)
    if n <= distance or n == 0:
        return goal
    return add(p, mul(d, distance / n))


class Plane:
    """One plane on its loop, in the planet's own frame (relative to its centre, unturned)."""

    def __init__(self, path, points):
        self.path = path
        self.name = path.rsplit("/", 1)[1]
        self.points = points
        count = len(points)
        # The plane takes its current point's rotation: nose along the leg into that point,
        # belly to the planet.
        self.axes = []
        for k in range(count):
            forward = normalized(sub(points[k], points[k - 1]))
            right = normalized(cross(normalized(points[k]), forward))
            self.axes.append((right, cross(forward, right), forward))
        self.speed = None  # world units a physics step
        self.frame = None  # the frame of the state the flight is worked out from
        self.flight = None  # (position, current point) for each frame from then on

    def step(self, pos, target):
        goal = self.points[target]
        pos = move_towards(pos, goal, self.speed)
        if length(sub(pos, goal)) < ARRIVAL:
            target = (target + 1) % len(self.points)
        return pos, target

    def settle(self, frame, pos, target):
        # A plane resting closer than ARRIVAL to its point has already moved on.
        if length(sub(pos, self.points[target])) < ARRIVAL:
            target = (target + 1) % len(self.points)
        self.frame = frame
        self.flight = [(pos, target)]

    def at(self, frame):
        """(position, current point) after the physics step of `frame`."""
        index = frame - self.frame
        if index < 0:
            raise ValueError("the model looks back")
        flight = self.flight
        while len(flight) <= index:
            flight.append(self.step(*flight[-1]))
        return flight[index]

    def fit(self, frame_a, pos_a, frame_b, pos_b):
        """Finds the point the plane heads for at frame_a and its speed, from two sightings."""
        steps = frame_b - frame_a
        straight = length(sub(pos_b, pos_a)) / steps
        best = None
        for target in range(len(self.points)):
            if dot(sub(self.points[target], pos_a), sub(pos_b, pos_a)) <= 0:
                continue
            low, high = straight * 0.999, straight * 1.06 + 1e-4
            for _ in range(3):
                samples = [low + (high - low) * i / 40 for i in range(41)]
                errors = []
                for speed in samples:
                    self.speed = speed
                    pos, tar = pos_a, target
                    for _ in range(steps):
                        pos, tar = self.step(pos, tar)
                    errors.append((length(sub(pos, pos_b)), speed, tar))
                error, speed, tar = min(errors)
                width = (high - low) / 40
                low, high = speed - width, speed + width
            if best is None or error < best[0]:
                best = (error, speed, target, tar)
        if best is None:
            raise GameError(self.name + " did not move between two dumps")
        error, self.speed, _, target_b = best
        return error, target_b


def point_box_distance(p, half):
    dx = max(abs(p[0]) - half[0], 0.0)
    dy = max(abs(p[1]) - half[1], 0.0)
    dz = max(abs(p[2]) - half[2], 0.0)
    return math.sqrt(dx * dx + dy * dy + dz * dz)


def segment_box_distance(a, b, half):
    """Distance from segment ab to the box of half extents `half` round the origin (convex in
    the segment's parameter, so a golden-section search finds it)."""
    d = sub(b, a)

    def at(t):
        return point_box_distance(add(a, mul(d, t)), half)

    low, high = 0.0, 1.0
    g = (math.sqrt(5) - 1) / 2
    x1, x2 = high - g * (high - low), low + g * (high - low)
    f1, f2 = at(x1), at(x2)
    for _ in range(30):
        if f1 < f2:
            high, x2, f2 = x2, x1, f1
            x1 = high - g * (high - low)
            f1 = at(x1)
        else:
            low, x1, f1 = x1, x2, f2
            x2 = low + g * (high - low)
            f2 = at(x2)
    return min(f1, f2, at(0.0), at(1.0))


class Sky:
    """The launcher, the planet and the planes; plans shots on a model of them."""

    def __init__(self, scene):
        self.centre = scene.centre
        self.muzzle = scene.muzzle
        self.direction = normalized(sub(scene.muzzle, scene.launcher))
        self.globe_radius = None
        self.rocket_step = None  # world units a physics step

    def to_planet(self, world, turn):
        return yaw(sub(world, self.centre), -turn)

    def to_world(self, local, turn):
        return add(self.centre, yaw(local, turn))

    def rocket_segment(self, k):
        """The rocket's capsule axis after k physics steps of flight."""
        tip = add(self.muzzle, mul(self.direction, self.rocket_step * k))
        return sub(tip, mul(self.direction, ROCKET_BACK)), add(tip, mul(self.direction,
                                                                        ROCKET_FRONT))

    def flight_steps(self):
        """Steps until the rocket is past the planet's centre."""
        reach = dot(sub(self.centre, self.muzzle), self.direction)
        return int(math.ceil(reach / self.rocket_step)) + 1

    def contacts(self, plane, frame, turn, a, b, shrink):
        """Whether the rocket axis ab (world) touches the plane's box at `frame`."""
        pos, target = plane.at(frame)
        centre = self.to_world(pos, turn)
        if point_segment_distance(centre, a, b) > PLANE_REACH + ROCKET_RADIUS + 0.05:
            return False
        right, up, forward = plane.axes[target]
        right, up, forward = yaw(right, turn), yaw(up, turn), yaw(forward, turn)
        la, lb = sub(a, centre), sub(b, centre)
        la = (dot(la, right), dot(la, up), dot(la, forward))
        lb = (dot(lb, right), dot(lb, up), dot(lb, forward))
        half = tuple(max(h + shrink, 0.05) for h in PLANE_HALF)
        return segment_box_distance(la, lb, half) <= ROCKET_RADIUS

    def shot(self, fire_frame, turn, alive, after=None):
        """The outcome of a rocket fired (created) at `fire_frame` with the planet held at `turn`:
        (step it strikes, planes it strikes, planes that came within the margin of it on the way,
        planes it strikes for sure), or None when it reaches the planet first. Steps up to the
        frame `after` are left out."""
        close = []
        for k in range(1, self.flight_steps() + 2):
            # A physics step finds contacts before it moves the bodies: the rocket where the
            # step before left it, the planes where they have just flown.
            a, b = self.rocket_segment(k - 1)
            frame = fire_frame + k
            if after is not None and frame <= after:
                continue  # flown already, and nothing was near
            near = [p for p in alive if self.contacts(p, frame, turn, a, b, MARGIN)]
            close += [p for p in near if p not in close]
            if not near:
                if self.globe_radius and point_segment_distance(self.centre, a, b) <= \
                        self.globe_radius + ROCKET_RADIUS:
                    return None
                continue
            struck = [p for p in near if self.contacts(p, frame, turn, a, b, 0.0)]
            if not struck:
                continue  # close, but not yet: the next step decides
            sure = [p for p in struck if self.contacts(p, frame, turn, a, b, -MARGIN)]
            return k, struck, close, sure
        return None

    def aim(self, plane, frame):
        """The planet's turn that puts the plane (at `frame`) on the line of fire, and how far
        off the line it then is vertically, and the depth along the line where it is met."""
        pos, _ = plane.at(frame)
        radius = math.hypot(pos[0], pos[2])
        # Where the line of fire, seen from above, is `radius` from the planet's axis (near side).
        m = sub(self.muzzle, self.centre)
        d = self.direction
        dh = math.hypot(d[0], d[2])
        ux, uz = d[0] / dh, d[2] / dh
        along = m[0] * ux + m[2] * uz
        across2 = m[0] * m[0] + m[2] * m[2] - along * along
        if radius * radius < across2:
            return None
        t = -along - math.sqrt(radius * radius - across2)  # horizontal distance from the muzzle
        x, z = m[0] + ux * t, m[2] + uz * t
        height = m[1] + d[1] / dh * t
        turn = math.degrees(math.atan2(x, z) - math.atan2(pos[0], pos[2]))
        depth = t / dh  # along the line
        return wrap_degrees(turn), pos[1] - height, depth

    def meet(self, plane, fire):
        """aim() at the step a rocket fired at `fire` reaches the plane's depth (found from half
        the flight, refined once), or None."""
        k = self.flight_steps() // 2
        for _ in range(2):
            aim = self.aim(plane, fire + k + 1)
            if aim is None:
                return None
            k = max(0, int(math.ceil((aim[2] - ROCKET_FRONT) / self.rocket_step)))
        return self.aim(plane, fire + k + 1)


def point_segment_distance(p, a, b):
    d = sub(b, a)
    t = dot(sub(p, a), d) / dot(d, d)
    t = min(max(t, 0.0), 1.0)
    return length(sub(p, add(a, mul(d, t))))


# --- planning -------------------------------------------------------------------------------


class Shot:
    def __init__(self, plane, fire, turn, hit, turn_from, turn_frames, axis):
        self.plane = plane
        self.fire = fire  # the frame the rocket is created (the release of the press)
        self.turn = turn  # the planet's turn the shot needs, held until the hit
        self.hit = hit  # the frame of the physics step that strikes
        self.turn_from = turn_from  # first frame of turning
        self.turn_frames = turn_frames
        self.axis = axis


def turn_schedule(change, free, fire):
    """Frames of turning starting at free + 1 that reach `change` degrees by the end of frame
    `fire` at most MAX_AXIS, or None. The axis must not change on a click's release frame."""
    if abs(change) < 1e-9:
        return 0, 0.0
    frames = int(math.ceil(abs(change) / (DEGREES_PER_AXIS_FRAME * MAX_AXIS) - 1e-9))
    frames = max(frames, 1)
    if free + frames + 1 == fire:
        frames += 1  # stop on the release frame, not between the press and the release
    if free + 1 == fire or free + frames > fire:
        return None
    return frames, change / (DEGREES_PER_AXIS_FRAME * frames)


def axis_text(value):
    return "%.6f" % value


def plan(sky, free, turn, last_fire, alive, wanted, deadline, verbose):
    """Up to `wanted` shots, greedily the earliest each time. The planet may turn from the frame
    after `free` (no earlier than the frame after the model's state, and not while a rocket is
    still in flight); `turn` is its turn until then; `last_fire` the frame of the last shot."""
    shots = []
    alive = list(alive)
    while len(shots) < wanted and alive:
        first_fire = max(free + 1, last_fire + COOLDOWN_FRAMES)
        chosen = None
        for fire in range(first_fire, deadline):
            options = []
            for plane in alive:
                aim = sky.meet(plane, fire)
                if aim is None:
                    continue
                need, off, _ = aim
                if abs(off) > PLANE_REACH + ROCKET_RADIUS:
                    continue
                change = wrap_degrees(need - turn)
                schedule = turn_schedule(change, free, fire)
                if schedule is None:
                    continue
                options.append((abs(change), plane, turn + change, schedule))
            for _, plane, need, schedule in sorted(options, key=lambda o: o[0]):
                outcome = sky.shot(fire, need, alive)
                if outcome is None:
                    continue
                k, struck, close, sure = outcome
                # Only a clean shot: the plane aimed at is struck for sure, nothing else near.
                if close == [plane] and sure == [plane]:
                    chosen = Shot(plane, fire, need, fire + k, free + 1, schedule[0], schedule[1])
                    break
            if chosen:
                break
        if not chosen:
            break
        shots.append(chosen)
        if verbose:
            print("  plan: %s, fire at frame %d, strike at %d, planet turned %+.2f deg in %d "
                  "frames" % (chosen.plane.name, chosen.fire, chosen.hit,
                              wrap_degrees(chosen.turn - turn), chosen.turn_frames), flush=True)
        alive.remove(chosen.plane)
        turn = chosen.turn
        last_fire = chosen.fire
        free = chosen.hit + 1
    return shots


def commands_for(shots, start, end):
    """The script lines that play `shots` from the frame after `start` up to frame `end`."""
    # What happens at the start of each frame: an axis value, or the press of a click (which
    # runs its two frames itself).
    axis_at = {}
    presses = set()
    for shot in shots:
        if shot.turn_frames:
            axis_at[shot.turn_from] = shot.axis
            axis_at.setdefault(shot.turn_from + shot.turn_frames, 0.0)
        presses.add(shot.fire - 1)
    lines = []
    run = 0
    frame = start + 1
    while frame <= end:
        if frame in axis_at or frame in presses:
            if run:
                lines.append("frames %d" % run)
                run = 0
        if frame in axis_at:
            value = axis_at[frame]
            lines.append('axis "Mouse X" %s' % (axis_text(value) if value else "0"))
        if frame in presses:
            lines.append("click FireButton")
            frame += 2
            continue
        run += 1
        frame += 1
    if run:
        lines.append("frames %d" % run)
    return lines


def turn_after(shots, turn):
    """The planet's turn once the shots' turning is done, as the game rounds the axis."""
    for shot in shots:
        if shot.turn_frames:
            value = float(axis_text(shot.axis))
            turn += value * DEGREES_PER_AXIS_FRAME * shot.turn_frames
    return turn


def fit_turn(sky, reference, scene):
    """The planet's turn seen in a dump, from the loops' points (fixed on the planet)."""
    s = c = 0.0
    for name, points in reference.items():
        for local, world in zip(points, scene.loops.get(name, [])):
            w = sub(world, sky.centre)
            s += local[2] * w[0] - local[0] * w[2]
            c += local[0] * w[0] + local[2] * w[2]
    return math.degrees(math.atan2(s, c))


# --- the run --------------------------------------------------------------------------------


class Bot:
    """Plays one level: sights, then plans and fires rounds of shots until the level is won."""

    def __init__(self, game, level, verbose, trace):
        self.game = game
        self.level = level
        self.verbose = verbose
        self.trace = trace
        self.shots_fired = 0
        self.kills = 0

    def say(self, text):
        if self.verbose:
            print(text, flush=True)

    def look(self):
        return Scene(self.game.dump(), self.level)

    def open_level(self):
        """Closes the objective panel and reads the level; returns the first scene."""
        # The panel's backdrop takes presses until it has closed.
        # What this level logs starts here (a run may have played others before).
        self.since = len(self.game.log)
        self.game.send("wait 0.5", "click ObjectiveOkButton", "wait 0.5")
        scene = self.look()
        if scene.active("ObjectivePannel"):
            self.game.send("wait 1")
            scene = self.look()
        if scene.active("ObjectivePannel"):
            raise GameError("the objective panel did not close")
        self.game.picture("start")
        if abs(scene.time_scale - TIME_SCALE) > 1e-6:
            raise GameError("time scale %s, expected %s" % (scene.time_scale, TIME_SCALE))
        self.opened = scene.frame
        self.level_time = countdown_seconds(scene.text("TimeHandler"))
        self.targets = int(scene.text("TargetEnemies"))
        self.sky = Sky(scene)
        # The planet is unturned until the bot turns it: the loops' points as they are now are
        # their places on the planet.
        self.turn = 0.0
        self.reference = {name: [self.sky.to_planet(p, 0.0) for p in points]
                          for name, points in scene.loops.items()}
        self.planes = {path: Plane(path, self.reference[path.split("/")[-2]])
                       for path in scene.planes}
        # The crosshair sits half a unit in front of the planet's face.
        crosshair = tuple(scene.crosshair["position"])
        self.sky.globe_radius = length(sub(self.sky.centre, crosshair)) - 0.5
        self.say("level %d: %d planes, %d to shoot down, %d s left; crosshair at screen %s"
                 % (self.level, len(self.planes), self.targets, self.level_time,
                    scene.crosshair["screen"][:2]))
        return scene

    def sight(self, first):
        """A sighting shot shows the rocket's speed; the same two dumps show the planes'."""
        self.game.send("click FireButton", "frames 3")
        self.shots_fired += 1
        self.last_fire = first.frame + 2
        scene = self.look()
        if len(scene.rockets) != 1:
            raise GameError("the sighting shot made %d rockets" % len(scene.rockets))
        sky = self.sky
        flown = dot(sub(scene.rockets[0], sky.muzzle), sky.direction)
        sky.rocket_step = flown / (scene.frame - self.last_fire)
        for path, plane in self.planes.items():
            if path not in scene.planes:
                continue
            now = sky.to_planet(scene.planes[path], self.turn)
            error, target = plane.fit(first.frame, sky.to_planet(first.planes[path], self.turn),
                                      scene.frame, now)
            if error > 0.01:
                print("warning: %s fits its loop only to %.4f" % (plane.name, error), flush=True)
            plane.settle(scene.frame, now, target)
        self.say("rocket %.1f units/s; plane speeds %s" % (
            sky.rocket_step / STEP, ", ".join("%.4f" % p.speed for p in self.planes.values())))
        # The sighting rocket is still on its way and may yet strike.
        alive = [p for p in self.planes.values() if p.path in scene.planes]
        outcome = sky.shot(self.last_fire, self.turn, alive, after=scene.frame)
        self.say("sighting shot: %s" % ("misses" if not outcome else "strikes %s"
                                        % [p.name for p in outcome[1]]))
        doomed = outcome[3] if outcome else []
        return scene, [p for p in alive if p not in doomed], len(doomed)

    def play_round(self, scene, alive, doomed):
        """Plans the shots still needed, plays them, and returns the dump after them."""
        wanted = max(self.targets - self.kills - doomed, 1)
        # Hold the planet until the last rocket has flown: turning would sweep planes into it.
        free = max(scene.frame, self.last_fire + self.sky.flight_steps())
        deadline = self.opened + int(self.level_time / STEP)
        shots = plan(self.sky, free, self.turn, self.last_fire, alive, wanted, deadline,
                     self.verbose)
        if not shots:
            raise GameError("no shot found before the countdown ends")
        end = shots[-1].hit + 2
        frame = scene.frame
        if self.trace:
            frame = self.trace_shots(shots, scene)
        played = self.play_lines(commands_for(shots, frame, end))
        predicted = turn_after(shots, self.turn)
        self.shots_fired += len(shots)
        self.last_fire = shots[-1].fire
        scene = self.look()
        if played and scene.frame != end:
            raise GameError("at frame %d, expected %d" % (scene.frame, end))
        self.kills = sum(1 for line in self.game.log[self.since:] if "Dead Enemies" in line)
        self.turn = fit_turn(self.sky, self.reference, scene)
        if abs(wrap_degrees(self.turn - predicted)) > 0.05:
            print("warning: the planet is turned %.3f deg, expected %.3f"
                  % (self.turn, predicted), flush=True)
        if not self.won():
            for shot in shots:
                if shot.plane.path in scene.planes:
                    print("missed %s (fired at frame %d)" % (shot.plane.name, shot.fire),
                          flush=True)
        return scene

    def play_lines(self, lines):
        """Sends the lines; True when all of them went. Each click waits for a look at the HUD,
        and none goes once the fire button is hidden: the level was won sooner than planned
        (one rocket took two planes), and the game refuses a press on a hidden button."""
        pending = []
        for line in lines:
            if line == "click FireButton":
                self.game.send(*pending)
                pending = []
                if not self.look().active("FireButton"):
                    return False
            pending.append(line)
        self.game.send(*pending)
        return True

    def trace_shots(self, shots, scene):
        """Dumps just before and at each planned strike and tells which planes went."""
        known = set(scene.planes)
        frame = scene.frame
        for shot in shots:
            seen = []
            for stop in (shot.hit - 1, shot.hit):
                self.play_lines(commands_for(shots, frame, stop))
                seen.append(set(self.look().planes))
                frame = stop
            names = lambda paths: sorted(p.rsplit("/", 1)[1] for p in paths)
            print("  trace: aimed at %s for frame %d; gone then: %s; gone before: %s"
                  % (shot.plane.name, shot.hit, names(seen[0] - seen[1]), names(known - seen[0])),
                  flush=True)
            known = seen[1]
        return frame

    def resync(self, scene):
        """Back in step with the game: the planes still flying, where they are."""
        alive = []
        for path, world in scene.planes.items():
            plane = self.planes[path]
            pos = self.sky.to_planet(world, self.turn)
            predicted, target = plane.at(scene.frame)
            drift = length(sub(pos, predicted))
            if drift > 0.1:
                print("warning: %s is %.3f from where the model has it" % (plane.name, drift),
                      flush=True)
            plane.settle(scene.frame, pos, target)
            alive.append(plane)
        return alive

    def won(self):
        return self.kills >= self.targets or self.game.seen("Level Complete", self.since)

    def play(self, finish=True):
        """Returns (won, text for the summary line); with `finish` the game's run ends here,
        else it goes on with the completion panel up."""
        scene, alive, doomed = self.sight(self.open_level())
        for _ in range(12):
            scene = self.play_round(scene, alive, doomed)
            if self.won():
                break
            alive, doomed = self.resync(scene), 0
        else:
            raise GameError("still not won after 12 rounds of shots")
        # The countdown stopped when the last plane fell.
        countdown = scene.text("TimeHandler")
        used = (scene.frame - self.opened) * STEP
        self.game.send(*outcome_checks(True))
        if finish:
            status = self.game.finish()
        else:
            self.game.dump()  # the checks ran: their lines are in
            status = 0
        if self.kills > self.targets:
            print("warning: the game counted %d planes down for %d targets (the count ran past "
                  "zero)" % (self.kills, self.targets), flush=True)
        won = (status == 0 and self.game.seen("LEVEL COMPLETE", self.since)
               and not self.game.seen("LEVEL Failked", self.since)
               and countdown_seconds(countdown) > 0
               and used < self.level_time)
        return won, ("%d of %d planes down with %d rockets in %.1f game s of %d (countdown %s)"
                     % (self.kills, self.targets, self.shots_fired, used, self.level_time,
                        countdown))


class TouchBot(Bot):
    """Plays one level with a finger on the game's own controls, at the real time's pace: drags
    over the screen turn the planet, taps on FIRE shoot. Each shot is planned from a look, the
    planet dragged round to it, and the press timed from a look after the drag; the press's
    delay (the finger's hold and the page's way to the game) is measured on the sighting shot.
    The same model as the axis player's, in frames of DT counted by the clock."""

    def sight(self, first):
        sent = self.game.frame_now()
        self.game.send("click FireButton", "frames 3")
        a = self.look()
        self.game.send("frames 5")
        scene = self.look()
        if len(a.rockets) != 1 or len(scene.rockets) != 1:
            raise GameError("the sighting shot made %d rockets" % len(scene.rockets))
        self.shots_fired += 1
        sky = self.sky
        flown = [dot(sub(look.rockets[0], sky.muzzle), sky.direction) for look in (a, scene)]
        sky.rocket_step = (flown[1] - flown[0]) / max(scene.frame - a.frame, 1)
        self.last_fire = round(a.frame - flown[0] / sky.rocket_step)
        self.delay = max(self.last_fire - sent, 0)
        for path, plane in self.planes.items():
            if path in scene.planes:
                now = sky.to_planet(scene.planes[path], self.turn)
                _, target = plane.fit(first.frame, sky.to_planet(first.planes[path], self.turn),
                                      scene.frame, now)
                plane.settle(scene.frame, now, target)
        self.say("rocket %.2f units a frame; a press fires %d frames after it is sent"
                 % (sky.rocket_step, self.delay))
        alive = [p for p in self.planes.values() if p.path in scene.planes]
        outcome = sky.shot(self.last_fire, self.turn, alive, after=scene.frame)
        doomed = outcome[3] if outcome else []
        return scene, [p for p in alive if p not in doomed], len(doomed)

    # Frames a line of a drag takes on the page, as the last drag took them.
    line_frames = 0.5

    def drag_frames(self, degrees):
        return math.ceil(len(self.strokes(degrees)) * self.line_frames) + TOUCH_SETTLE

    def strokes(self, degrees):
        """The drag lines that turn the planet by `degrees`, in strokes across the middle of
        the screen."""
        pixels = round(degrees / TOUCH_DEGREES_PER_HEIGHT * TOUCH_SCREEN[1])
        wide = TOUCH_SCREEN[0] - 2 * TOUCH_EDGE
        lines = []
        while pixels:
            dx = max(-wide, min(wide, pixels))
            x = TOUCH_EDGE if dx > 0 else TOUCH_SCREEN[0] - TOUCH_EDGE
            lines += drag_lines(True, (x, round(0.6 * TOUCH_SCREEN[1])), (dx, 0), TOUCH_STEP)
            lines.append("frames 2")
            pixels -= dx
        return lines

    def choose(self, scene, alive):
        """The earliest clean shot: (plane, fire frame, the turn it needs), or None."""
        sky = self.sky
        deadline = self.opened + int(self.level_time / STEP)
        for fire in range(scene.frame + self.delay + TOUCH_SETTLE, deadline):
            for plane in alive:
                aim = sky.meet(plane, fire)
                if aim is None or abs(aim[1]) > PLANE_REACH + ROCKET_RADIUS:
                    continue
                need = self.turn + wrap_degrees(aim[0] - self.turn)
                if fire < scene.frame + self.drag_frames(need - self.turn) + self.delay:
                    continue
                outcome = sky.shot(fire, need, alive)
                if outcome and outcome[2] == [plane] and outcome[3] == [plane]:
                    return plane, fire, need
        return None

    def timed(self, scene, plane, alive):
        """The middle of the first run of fire frames whose rocket surely strikes `plane` alone
        with the planet as it is now, or None."""
        run = []
        for fire in range(scene.frame + self.delay + 1, scene.frame + TOUCH_HORIZON):
            outcome = self.sky.shot(fire, self.turn, alive)
            if outcome and outcome[2] == [plane] and outcome[3] == [plane]:
                run.append(fire)
            elif run:
                break
        return run[len(run) // 2] if run else None

    def play_round(self, scene, alive, doomed):
        if self.game.frame_now() < self.last_fire + self.sky.flight_steps():
            self.game.send("frames %d" % (self.sky.flight_steps() + 2))
            scene = self.look()
            alive = self.resync(scene)
        chosen = self.choose(scene, alive)
        if chosen is None:
            raise GameError("no shot found before the countdown ends")
        plane, fire, need = chosen
        self.say("  plan: %s, fire at frame %d, planet turned %+.2f deg"
                 % (plane.name, fire, wrap_degrees(need - self.turn)))
        lines = self.strokes(need - self.turn)
        began = self.game.frame_now()
        self.game.send(*lines)
        later = self.look()
        if lines:
            self.line_frames = (later.frame - began) / len(lines)
        self.turn = fit_turn(self.sky, self.reference, later)
        if abs(wrap_degrees(self.turn - need)) > 0.5:
            print("warning: the planet is turned %.2f deg, the drag was for %.2f"
                  % (self.turn, need), flush=True)
        alive = self.resync(later)
        fire = self.timed(later, plane, alive)
        if fire is not None:
            wait = fire - self.delay - self.game.frame_now()
            if wait > 0:
                self.game.send("frames %d" % wait)
            self.game.send("click FireButton")
            self.shots_fired += 1
            self.last_fire = fire
            self.game.send("frames %d" % (self.sky.flight_steps() + 4))
        scene = self.look()
        self.kills = sum(1 for line in self.game.log[self.since:] if "Dead Enemies" in line)
        if fire is not None and not self.won() and plane.path in scene.planes:
            print("missed %s" % plane.name, flush=True)
        return scene


def play(args):
    # Fresh progress and settings for every run.
    fresh_data_dir(args.data_dir)
    global TOUCH_SCREEN
    TOUCH_SCREEN = tuple(int(n) for n in args.screen.split("x"))
    game = Game(args.game, 2, args.level, DT, args.data_dir, args.timeout,
                quiet=("[info] Moving",) + (("[info] Rotating",) if args.device == "touch" else ()),
                options=recording(args), relay=args.relay, pictures=args.pictures)
    player = TouchBot if args.device == "touch" else Bot

    def outcome():
        won, summary = player(game, args.level, args.verbose, args.trace).play()
        return won, "LEVEL COMPLETE" if won else "NOT WON", summary

    return run_bot("rocket level %d (%s)" % (args.level, args.device), game, outcome)


def main():
    parser = bot_arguments(__doc__.splitlines()[0], "rocket")
    parser.add_argument("--verbose", action="store_true", help="print the plan as it goes")
    parser.add_argument("--trace", action="store_true",
                        help="dump after every shot and tell which planes went (slow)")
    parser.add_argument("--device", choices=("axis", "touch"), default="axis",
                        help="turn the planet with the look axis in lockstep with the game's "
                             "frames, or with a finger's drags and taps at the real time's pace "
                             "(the web game under --relay)")
    parser.add_argument("--screen", default="%dx%d" % TOUCH_SCREEN,
                        help="the game's screen in pixels, WxH, for --device touch")
    return play(parse_level(parser))


if __name__ == "__main__":
    sys.exit(main())
