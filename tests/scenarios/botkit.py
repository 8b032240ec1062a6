"""What the scenario bots share: the game under a control script read from standard input, the
vector arithmetic of their models, and the readings of a dump that every bot needs."""

import argparse
import json
import math
import os
import queue
import shlex
import subprocess
import threading
import time


class GameError(Exception):
    pass


# --- small vector helpers -------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalized(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 0 else (0.0, 0.0, 0.0)


def yaw(v, degrees):
    """The planet's turn: `degrees` about the upright axis, +z towards +x for a positive turn."""
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)


def wrap_degrees(a):
    return (a + 180.0) % 360.0 - 180.0


# --- the game process -----------------------------------------------------------------------


def fresh_data_dir(path):
    """The data directory without the progress and settings of an earlier run."""
    os.makedirs(path, exist_ok=True)
    for stale in ("prefs.db", "prefs.db-journal", "prefs.db-wal", "prefs.db-shm",
                  "installation-id"):
        try:
            os.remove(os.path.join(path, stale))
        except FileNotFoundError:
            pass


class Game:
    """The game under a control script read from standard input, one command a line, started
    in level `level` of mode `mode` at `dt` real seconds a frame, or, with mode None, at the
    game's first scene as a player starts it. Output lines in `quiet` are not kept; `options`
    are more of the runner's options. With `relay` (a command line) the web game plays instead,
    on a page through the relay, which waits `dt` real seconds a frame; the runner's options
    and the data directory are then the page's own, and a dump's "frame" is the real time
    since the start in frames of `dt` (the browser's own frames, which come at its pace and
    run the game at the real time's, are its "pageFrame"): the bots count time in frames."""

    def __init__(self, binary, mode, level, dt, data_dir, timeout, quiet=(), options=(),
                 relay=None, pictures=None):
        if relay:
            command = shlex.split(relay) + ["--frame-seconds", str(dt)]
            if mode is not None:
                command += ["--query", "scene=GamePlay&mode=%d&level=%d" % (mode, level)]
        else:
            command = [binary, "--headless", "--data-dir", data_dir, "--dt", str(dt), "--script",
                       "-"]
            command += list(options)
            if mode is not None:
                command += ["--scene", "GamePlay", "--mode", str(mode), "--level", str(level)]
        self.relay = bool(relay)
        self.pictures = pictures
        self.dt = dt
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.log = []  # every line but the dumps and the quiet ones
        self.quiet = set(quiet)
        self.timeout = timeout
        self.dumps = 0
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, *commands):
        try:
            for command in commands:
                self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise GameError("the game stopped reading commands:\n" + "\n".join(self.log[-20:]))

    def _next_line(self, deadline):
        """The next line of output; None once the game has closed it."""
        left = deadline - time.monotonic()
        try:
            return self.lines.get(timeout=max(left, 0.01))
        except queue.Empty:
            raise GameError("no answer from the game in %.0f s" % self.timeout)

    def _keep(self, line):
        if line not in self.quiet:
            self.log.append(line)

    def dump(self):
        """Runs the queued commands, then returns the scene as a dict."""
        self.send("dump")
        self.dumps += 1
        deadline = time.monotonic() + self.timeout
        while True:
            line = self._next_line(deadline)
            if line is None:
                raise GameError("the game ended early:\n" + "\n".join(self.log[-20:]))
            if line.startswith("{"):
                scene = json.loads(line)
                if self.relay:
                    scene["pageFrame"] = scene["frame"]
                    scene["frame"] = self.frame_now()
                return scene
            self._keep(line)

    def frame_now(self):
        """Under the relay, the real time since the start in frames of dt."""
        return round((time.monotonic() - self.started) / self.dt)

    def picture(self, name):
        """With `pictures` (a path without its end), a screenshot of the game as it is once
        the commands sent so far have run, into PICTURES-name.png."""
        if self.pictures:
            self.send("screenshot %s-%s.png" % (self.pictures, name))

    def finish(self):
        """Ends the script, with a picture of its end; returns the exit status once every line
        has been read."""
        self.picture("end")
        self.send("quit")
        self.process.stdin.close()
        deadline = time.monotonic() + self.timeout
        while (line := self._next_line(deadline)) is not None:
            self._keep(line)
        return self.process.wait(timeout=self.timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def seen(self, text, since=0):
        """Whether a line kept from the `since`-th on holds `text`."""
        return any(text in line for line in self.log[since:])


def drag_lines(touch, start, offset, step):
    """The script lines of one drag with a finger (`touch`) or the mouse from the screen point
    `start` by `offset` pixels (x, y): the press, moves of at most `step` pixels a frame, the
    release where it ends."""
    begin, move, end = ("touch-begin", "touch-move", "touch-end") if touch else ("down", "move",
                                                                                 "up")
    x, y = start
    lines = ["%s %d %d" % (begin, x, y), "frames 1"]
    steps = max(1, math.ceil(max(abs(offset[0]), abs(offset[1])) / step))
    for k in range(1, steps + 1):
        lines += ["%s %d %d" % (move, round(x + offset[0] * k / steps),
                                round(y + offset[1] * k / steps)), "frames 1"]
    lines.append("%s %d %d" % (end, round(x + offset[0]), round(y + offset[1])))
    return lines


# --- reading a dump -------------------------------------------------------------------------


def countdown_seconds(text):
    minutes, seconds = text.split(":")
    return int(minutes) * 60 + int(seconds)


class Widgets:
    """Lookups by bare name in one dump, as a control script's bare names find objects."""

    def __init__(self, objects):
        self.objects = objects

    def active(self, name):
        return any(o["active"] for o in self.objects if o["name"] == name)

    def text(self, name):
        for o in self.objects:
            if o["name"] == name and "text" in o:
                return o["text"]
        return None

    def fill(self, name):
        for o in self.objects:
            if o["name"] == name and "fill" in o:
                return o["fill"]
        return None


# An ad's buttons take presses once they have been on screen this long (real seconds).
AD_BUTTON_WAKE_UP = 0.5


def close_ad(game, video_seconds=6):
    """Closes the full-screen test ad that is up, if one is, as a player does: an interstitial
    once its close button takes presses, a video once it has played to its end (with the
    interstitial cap most screen changes bring none). Returns whether one was up."""
    up = {o["path"] for o in game.dump()["objects"] if o["active"]}
    for show, wait in (("AdOverlay/AdInterstitial", AD_BUTTON_WAKE_UP + 0.1),
                       ("AdOverlay/AdRewardedVideo", video_seconds)):
        if show in up:
            game.send("wait %g" % wait, "click %s/CloseButton" % show, "wait 0.2")
            return True
    return False


# --- the run --------------------------------------------------------------------------------


def close_objective(game, look):
    """Closes the level's objective panel with its OK button; returns the look after it."""
    # The panel's backdrop takes presses until it has closed.
    game.send("wait 0.5", "click ObjectiveOkButton", "wait 0.5")
    scene = look()
    if scene.active("ObjectivePannel"):
        raise GameError("the objective panel did not close")
    return scene


def outcome_checks(won, reason=None, within=5):
    """The script lines that check a level's end once it is due (within `within` seconds): the
    line its panel logs, that panel up, and the other outcome never come; for a loss with a
    `reason`, the failure panel gives it."""
    if won:
        return ['until-log "LEVEL COMPLETE" within %g' % within,
                "expect-active LevelCompletePannel true", "expect-active LevelFailedPannel false",
                'expect-no-log "LEVEL Failked"']
    checks = ['until-log "LEVEL Failked" within %g' % within, "expect-active LevelFailedPannel true",
              "expect-active LevelCompletePannel false", 'expect-no-log "LEVEL COMPLETE"']
    if reason is not None:
        checks.append('expect-text FailReason "%s"' % reason)
    return checks


def bot_arguments(description, mode_name):
    """The command line every bot takes; add its own options, then call parse_level()."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", help="the game's executable (required without --relay)")
    parser.add_argument("--level", type=int, required=True, help=mode_name + " level, 1 to 9")
    parser.add_argument("--data-dir", required=True, help="the game's data directory")
    parser.add_argument("--timeout", type=float, default=120,
                        help="most seconds to wait for one answer from the game")
    parser.add_argument("--record", metavar="FILE",
                        help="the game records the play to this replay file")
    parser.add_argument("--relay", metavar="COMMAND",
                        help="play the web game by touch through this relay command "
                             "(tests/web/relay.js with its options) instead of --game")
    parser.add_argument("--pictures", metavar="PREFIX",
                        help="screenshots of the play into PREFIX-start.png (the level open), "
                             "PREFIX-end.png and the bot's own moments")
    return parser


def recording(args):
    """The game's options for the bot's --record."""
    return ["--record", args.record] if args.record else []


def parse_level(parser):
    args = parser.parse_args()
    if not args.game and not args.relay:
        parser.error("--game or --relay is required")
    if not 1 <= args.level <= 9:
        parser.error("--level must be 1 to 9")
    return args


def run_bot(name, game, play):
    """Runs `play()`, which answers (as planned, outcome, summary), and prints one line about
    it, with the game's last lines when it did not go as planned; returns the exit status."""
    started = time.monotonic()
    try:
        ok, outcome, summary = play()
        print("%s: %s; %s, %d dumps, %.1f s wall"
              % (name, outcome, summary, game.dumps, time.monotonic() - started), flush=True)
        if not ok:
            print("\n".join(game.log[-30:]))
        return 0 if ok else 1
    except GameError as error:
        print("%s: %s" % (name, error), flush=True)
        print("\n".join(game.log[-30:]))
        return 1
    finally:
        game.kill()
