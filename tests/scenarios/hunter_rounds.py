"""The to-and-fro rounds of creatures that walk a line, learnt as a person learns them by
watching: where each one turned back, and how fast it walks. Once both of a round's ends have
been seen, where the creature will be a few seconds on follows from its last look."""

from botkit import add, dot, length, mul, normalized, sub
from stealth_view import flat

MIN_STEP = 0.3  # metres a creature must have walked between two looks to tell its way


class Round:
    def __init__(self):
        self.axis = None  # the line's way, once the creature has been seen walking
        self.origin = None
        self.last = None  # (game seconds, position) of the last look
        self.going = 0  # +1 or -1 along the axis, 0 before it is known
        self.turns = {}  # +1 or -1: where along the axis it turned back at that end
        self.speed = 0.0
        self.farthest = None

    def watch(self, seconds, position):
        position = flat(position)
        if self.last is None:
            self.last = (seconds, position)
            return
        step = sub(position, self.last[1])
        if length(step) < MIN_STEP:
            return
        if self.axis is None:
            self.axis = normalized(step)
            self.origin = position
        along = dot(sub(position, self.origin), self.axis)
        going = 1 if dot(step, self.axis) > 0 else -1
        elapsed = seconds - self.last[0]
        if going == self.going and elapsed > 0:
            self.speed = length(step) / elapsed
        if going != self.going:
            if self.going:
                # The farthest it was seen before it came back: at most where it turned.
                self.turns[self.going] = self.farthest
            self.farthest = along
        self.farthest = max(self.farthest, along) if going > 0 else min(self.farthest, along)
        self.going = going
        self.last = (seconds, position)

    def known(self):
        return len(self.turns) == 2

    def at(self, when):
        """Where it will be at game time `when` (seconds), turning back at the ends it was seen
        turning at; None until both are known."""
        if not self.known():
            return None
        seconds = when - self.last[0]
        low, high = self.turns[-1], self.turns[1]
        span = high - low
        along = dot(sub(self.last[1], self.origin), self.axis)
        # Unfold the to and fro into one way round a loop twice the line's length.
        s = (along - low) if self.going > 0 else (2 * span - (along - low))
        s = (s + self.speed * seconds) % (2 * span) if span > 0 else 0.0
        at = low + (s if s <= span else 2 * span - s)
        return add(self.origin, mul(self.axis, at))


class Rounds:
    """Every creature's round, by name."""

    def __init__(self):
        self.rounds = {}

    def watch(self, seconds, hunters):
        for h in hunters:
            self.rounds.setdefault(h.name, Round()).watch(seconds, h.position)

    def known(self, name):
        return name in self.rounds and self.rounds[name].known()

    def at(self, name, when):
        return self.rounds[name].at(when) if name in self.rounds else None
