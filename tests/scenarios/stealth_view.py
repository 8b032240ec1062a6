"""What a player on foot reads of the stealth pieces in a dump, as a person reads the screen:
where each creature stands and how near it lets the player come before it hunts, and where
each surveillance camera's red view cone lies now."""

import math

from botkit import add, dot, length, mul, normalized, sub

# How near each creature lets the player come, learnt by watching it, and the slack kept
# beyond that while it walks on between two looks.
REACH = {"Ghost": (8.0, 0.5), "Clown": (20.0, 2.5)}
BODY_RADIUS = 0.35
BODY_HEIGHTS = (0.2, 0.9, 1.6)  # points of the player's body above its feet


def flat(p):
    return (p[0], 0.0, p[2])


class Hunter:
    def __init__(self, name, position):
        self.name = name
        self.position = position
        self.reach, self.slack = REACH[name]

    def room(self, at):
        """Metres `at` may still come nearer before the creature is too close."""
        return length(sub(flat(at), flat(self.position))) - self.reach - self.slack


class View:
    """A camera's view volume: a box along the cone, from what the dump shows of the cone and
    the camera's aim."""

    def __init__(self, aim, cone):
        self.apex = tuple(aim["position"])
        centre = tuple(cone["position"])
        self.axis = normalized(sub(centre, self.apex))
        self.centre = centre
        self.half_length = cone["scale"][1] / 2
        # The box is 0.55 of the cone's width across; its corners reach this far out.
        self.half_width = 0.55 * cone["scale"][0] / 2 * math.sqrt(2)

    def holds(self, point, margin):
        v = sub(point, self.centre)
        along = dot(v, self.axis)
        side = length(sub(v, mul(self.axis, along)))
        return abs(along) <= self.half_length + margin and side <= self.half_width + margin

    def sees(self, feet, margin=0.8):
        return any(self.holds(add(feet, (0.0, h, 0.0)), BODY_RADIUS + margin)
                   for h in BODY_HEIGHTS)

    def spot(self, height, ground=0.0):
        """Where the cone's axis passes `height` above the ground."""
        drop = self.apex[1] - ground - height
        return add(self.apex, mul(self.axis, drop / max(1e-3, -self.axis[1])))


def read(objects, root):
    """The creatures and camera views under the level's environment `root` ("Mode1Level4Planet/")."""
    hunters, views = [], []
    aim = None
    for o in objects:
        if not o["path"].startswith(root) or not o["active"]:
            continue
        if o["name"] in REACH and o["path"] == root + o["name"]:
            hunters.append(Hunter(o["name"], tuple(o["position"])))
        elif o["name"] == "Aim":
            aim = o  # a dump lists an object's children right after it
        elif o["name"] == "ViewCone" and aim is not None:
            views.append(View(aim, o))
    return hunters, views


def walk_is_clear(views, start, end, step=0.5, margin=0.8):
    """No camera sees the player anywhere on the straight walk from `start` to `end`, with
    `margin` metres to spare."""
    d = sub(flat(end), flat(start))
    steps = max(1, math.ceil(length(d) / step))
    for i in range(steps + 1):
        feet = add(flat(start), mul(d, i / steps))
        if any(v.sees(feet, margin) for v in views):
            return False
    return True

