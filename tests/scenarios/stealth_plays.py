"""The on-foot levels played against their hunters, through input alone: the hunt won by
springing the trap from its lever as the clown steps on it, and each level lost by walking up
to its creature or into a camera's view, or (the house) by walking up its path untimed. Each
play takes a foot_bot Bot at the level's start and answers (as planned, outcome, summary)."""

import stealth_view
from botkit import GameError, length, outcome_checks, sub

# What a level won without being seen never logs.
UNSEEN = ('expect-no-log "CaughtByCamera"', 'expect-no-log "Catched"',
          'expect-no-log "Caught by the ghost"', 'expect-no-log "pakra gaya"')
CATCH_LINES = {"Clown": "Catched", "Ghost": "Caught by the ghost"}
# The way to the trap's lever, from it: past the crate before it, then where to pull it from.
LEVER_WAY = ((0.8, -4.5), (0.4, -1.8))
LEVER_AIM_HEIGHT = 0.8  # metres above the lever's foot the crosshair rests on
PLATE_AIM = 0.4  # metres off the plate's middle the clown may be when the trap springs
MAX_WATCH_LOOKS = 1200
MAX_STEPS = 40
FAIR_START_SECONDS = 12  # game seconds after the objective in which nothing reaches the start


def end_view_shown(bot, scene, hunter):
    """The creature's end camera is on and the player's own controls are gone."""
    camera = scene.by_path.get("Mode%dLevel%dPlanet/%s/DeadCamera"
                               % (bot.mode, bot.level, hunter))
    return (camera is not None and camera["active"]
            and not scene.by_path[scene.rig + "/FootHud"]["active"])


def press_button(bot, scene, name, hold=None):
    """A press on the on-screen button, held as a person holds it (`hold` seconds, else a
    person's hold), mouse or finger."""
    button = next((o for o in scene.objects if o["name"] == name and o["active"]), None)
    if button is None or button["screen"] is None:
        raise GameError("no %s on the screen" % name)
    bot.press(round(button["screen"][0]), round(button["screen"][1]), hold)


def finish(bot, won, checks, reason=None):
    bot.game.send(*outcome_checks(won, reason), *checks, 'expect-no-log "[error]"')
    return bot.game.finish() == 0


def trap(bot):
    """Walks to the trap's lever far off in the yard, clear of the cameras and out of the
    clown's reach, looks down at it until the interact button shows, then watches the clown
    and presses the button as it is about to step on the trap's plate: the clown drops and
    the level completes 2 s later, with the mode's own goal still open."""
    scene = bot.open_level()
    root = "Mode%dLevel%dPlanet/" % (bot.mode, bot.level)
    plate = tuple(scene.by_path[root + "ClownTrap"]["position"])
    lever = tuple(scene.by_path[root + "TrapLever"]["position"])
    # Round the crate before it, to stand a little east of the wire.
    for point in LEVER_WAY:
        scene = bot.go(scene, (lever[0] + point[0], 0.0, lever[2] + point[1]))
    bot.turn_towards(scene, (lever[0], lever[1] + LEVER_AIM_HEIGHT, lever[2]))
    scene = bot.look()
    if not scene.active("InteractableButon"):
        raise GameError("the crosshair does not rest on the lever from %s" % (scene.feet,))
    shapes, kills = len(scene.shapes), bot.kills()
    sprung = spring_on_the_clown(bot, scene, plate)
    # The completion comes 2 game seconds after the spring, not before.
    bot.game.send("wait 1.5")
    early = bot.look().active("LevelCompletePannel")
    ok = finish(bot, True, UNSEEN)
    goal_open = shapes > 1 if bot.mode == 1 else kills < int(scene.text("TargetEnemies"))
    won = ok and not early and goal_open and bot.game.seen("LEVEL COMPLETE")
    return won, "LEVEL COMPLETE" if won else "NOT WON", (
        "sprung from %.1f m of the plate at frame %d, completed %s, mode goal %s; %s"
        % (length(sub(stealth_view.flat(plate), stealth_view.flat(sprung.feet))), sprung.frame,
           "too early" if early else "2 s later", "still open" if goal_open else "reached",
           bot.hunters_kept_off()))


def spring_on_the_clown(bot, scene, plate):
    """Watches the clown from two looks at a time and presses the interact button so that it
    lets go (when the button acts) as the clown's feet reach the plate's middle; presses again
    after a spring on nothing once the trap is set. Returns the look after the spring that
    caught it."""
    for _ in range(MAX_WATCH_LOOKS):
        bot.game.send("frames 2")
        later = bot.look()
        bot.note_hunters(later)
        velocity = bot.hunter_velocity(later)
        clown = next((h for h in later.hunters if h.name == "Clown"), None)
        if clown is None:
            raise GameError("no clown in sight")
        v = velocity.get("Clown")
        if v is None:
            continue
        hold = bot.pick_hold()
        # The button acts as it is let go, the frame after the hold.
        seconds = (hold + bot.dt) * later.time_scale
        ahead = tuple(clown.position[i] + v[i] * seconds for i in range(3))
        if length(sub(stealth_view.flat(ahead), stealth_view.flat(plate))) > PLATE_AIM:
            continue
        bot.say("  spring: the clown %.1f m from the plate" % length(
            sub(stealth_view.flat(clown.position), stealth_view.flat(plate))))
        press_button(bot, later, "InteractableButon", hold)
        sprung = bot.look()
        if bot.game.seen("Trap sprung on the clown", bot.since):
            return sprung
        # Sprung on nothing: it is set again a moment later.
        bot.game.send("wait 2.5")
    raise GameError("the clown never came onto the plate")


def catch(bot):
    """Walks at the level's creature (in the hunt, up the path to where the clown sees it,
    clear of the cameras) and waits there to be caught; the end camera comes on and the level
    fails."""
    scene = bot.open_level()
    if not scene.hunters:
        raise GameError("no creature in the level")
    hunter = scene.hunters[0]
    caught = CATCH_LINES[hunter.name]
    for _ in range(MAX_STEPS):
        if bot.game.seen(caught):
            break
        hunter = next(h for h in scene.hunters if h.name == hunter.name)
        goal = hunter.position if hunter.name == "Ghost" else (0.0, 0.0, 12.0)
        if length(sub(stealth_view.flat(goal), stealth_view.flat(scene.feet))) > 1.5:
            scene = walk_unwatched(bot, scene, goal, 0.5)
        else:
            bot.game.send("frames 20")
            scene = bot.look()
    else:
        raise GameError("the %s never caught the player" % hunter.name.lower())
    bot.game.send("frames 2")
    shown = end_view_shown(bot, bot.look(), hunter.name)
    ok = finish(bot, False, ('expect-no-log "CaughtByCamera"',),
                "Caught by the %s" % hunter.name.lower())
    return ok and shown, "LEVEL FAILED" if ok else "NOT FAILED", (
        "caught by the %s after %.1f m, end camera %s" % (hunter.name.lower(), bot.walked,
                                                           "shown" if shown else "not shown"))


def walk_unwatched(bot, scene, point, keep):
    """Up to four metres towards the point, only along walks no camera sees."""
    along = stealth_view.flat(sub(point, scene.feet))
    distance = min(length(along) - keep, 4.0)
    end = tuple(scene.feet[i] + along[i] / max(1e-6, length(along)) * distance for i in range(3))
    for _ in range(40):
        if stealth_view.walk_is_clear(scene.views, scene.feet, end):
            break
        bot.game.send("frames 10")
        scene = bot.look()
    else:
        raise GameError("every walk towards %s is watched" % (point,))
    bot.turn_towards(scene, (point[0], scene.eye[1], point[2]))
    bot.walk_metres(bot.look(), distance)
    return bot.look()


def camera(bot):
    """Walks into the nearest camera's view (in the house through the front door), away from
    the creature; the alarm sounds and the level fails 1.5 s later."""
    scene = bot.open_level()
    if bot.level == 4:
        scene = bot.into_the_living_room(scene)
    for _ in range(MAX_STEPS):
        if bot.game.seen("CaughtByCamera"):
            break
        scene = bot.keep_clear(scene)
        view = min(scene.views, key=lambda v: length(sub(stealth_view.flat(v.spot(0.9)),
                                                         stealth_view.flat(scene.feet))))
        target = view.spot(0.9)
        bot.turn_towards(scene, (target[0], scene.eye[1], target[2]))
        scene = bot.look()
        bot.walk_metres(scene, min(2.0, length(sub(stealth_view.flat(target),
                                                   stealth_view.flat(scene.feet)))) + 0.3)
        scene = bot.look()
    else:
        raise GameError("no camera saw the player")
    ok = finish(bot, False, ('expect-no-log "Catched"', 'expect-no-log "Caught by the ghost"'),
                "A camera saw you")
    return ok, "LEVEL FAILED" if ok else "NOT FAILED", (
        "seen by a camera after %.1f m; %s" % (bot.walked, bot.hunters_kept_off()))


def careless(bot):
    """Stands at the start through the fair start's seconds (nothing may catch the player
    there), then walks up the path to the front door as the ghost comes by, without timing
    its round: the ghost runs at the player and the level fails."""
    scene = bot.open_level()
    bot.game.send("wait %g" % (FAIR_START_SECONDS / scene.time_scale))
    scene = bot.look()
    held = not bot.game.seen("LEVEL Failked", bot.since) and not scene.active("LevelFailedPannel")
    ghost = None
    for _ in range(400):
        ghost = next((h for h in scene.hunters if h.name == "Ghost"), None)
        if ghost is not None and abs(ghost.position[0] - scene.feet[0]) < 3:
            break
        bot.game.send("frames 4")
        scene = bot.look()
    else:
        raise GameError("the ghost never came by the path")
    door = bot.front_door(scene)
    bot.turn_towards(scene, (door[0], scene.eye[1], door[2]))
    scene = bot.look()
    bot.walk_metres(scene, length(sub(stealth_view.flat(door), stealth_view.flat(scene.feet))))
    for _ in range(MAX_STEPS):
        if bot.game.seen(CATCH_LINES["Ghost"], bot.since):
            break
        bot.game.send("frames 20")
        bot.look()
    else:
        raise GameError("the ghost never caught the player")
    ok = finish(bot, False, ('expect-no-log "CaughtByCamera"',), "Caught by the ghost")
    return ok and held, "LEVEL FAILED" if ok else "NOT FAILED", (
        "%s through the first %g s, then caught by the ghost on the path"
        % ("untouched" if held else "caught", FAIR_START_SECONDS))


PLAYS = {"trap": trap, "catch": catch, "camera": camera, "careless": careless}
PLAYS_HELP = ("spring the hunt's trap (trap), walk up to the creature (catch) or into a "
              "camera's view (camera), or wait out the start and walk up the house's path "
              "without timing the ghost (careless)")
