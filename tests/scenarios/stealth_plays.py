"""The on-foot levels played against their hunters, through input alone: the hunt won by
springing the trap, and each level lost by walking up to its creature or into a camera's
view. Each play takes a foot_bot Bot at the level's start and answers (as planned, outcome,
summary)."""

import stealth_view
from botkit import GameError, length, outcome_checks, sub

# What a level won without being seen never logs.
UNSEEN = ('expect-no-log "CaughtByCamera"', 'expect-no-log "Catched"',
          'expect-no-log "Caught by the ghost"', 'expect-no-log "pakra gaya"')
CATCH_LINES = {"Clown": "Catched", "Ghost": "Caught by the ghost"}
TRAP_REACH = 2.8  # metres short of the trap from which the crosshair rests on it, looking down
MAX_STEPS = 40


def end_view_shown(bot, scene, hunter):
    """The creature's end camera is on and the player's own controls are gone."""
    camera = scene.by_path.get("Mode%dLevel%dPlanet/%s/DeadCamera"
                               % (bot.mode, bot.level, hunter))
    return (camera is not None and camera["active"]
            and not scene.by_path[scene.rig + "/FootHud"]["active"])


def press_button(bot, scene, name):
    """A press on the on-screen button, held as a person holds it, mouse or finger."""
    button = next((o for o in scene.objects if o["name"] == name and o["active"]), None)
    if button is None or button["screen"] is None:
        raise GameError("no %s on the screen" % name)
    bot.press(round(button["screen"][0]), round(button["screen"][1]))


def finish(bot, won, checks):
    bot.game.send(*outcome_checks(won), *checks, 'expect-no-log "[error]"')
    return bot.game.finish() == 0


def trap(bot):
    """Walks up to the trap, watching the clown and the cameras, looks down at it until the
    interact button shows, and presses it: the clown drops and the level completes 2 s later,
    with the mode's own goal still open."""
    scene = bot.open_level()
    spot = tuple(scene.by_path["Mode%dLevel%dPlanet/ClownTrap" % (bot.mode, bot.level)]
                 ["position"])
    for _ in range(MAX_STEPS):
        scene = bot.keep_clear(scene)
        left = length(sub(stealth_view.flat(spot), stealth_view.flat(scene.feet))) - TRAP_REACH
        if left <= 0.3:
            break
        scene = bot.walk_towards(scene, spot, TRAP_REACH)
    bot.turn_towards(scene, (spot[0], spot[1] + 0.05, spot[2]))
    scene = bot.look()
    if not scene.active("InteractableButon"):
        raise GameError("the crosshair does not rest on the trap from %s" % (scene.feet,))
    shapes, kills = len(scene.shapes), bot.kills()
    press_button(bot, scene, "InteractableButon")
    sprung = bot.look()
    # The completion comes 2 game seconds after the spring, not before.
    bot.game.send("wait 1.5")
    early = bot.look().active("LevelCompletePannel")
    ok = finish(bot, True, UNSEEN)
    goal_open = shapes > 1 if bot.mode == 1 else kills < int(scene.text("TargetEnemies"))
    won = ok and not early and goal_open and bot.game.seen("LEVEL COMPLETE")
    return won, "LEVEL COMPLETE" if won else "NOT WON", (
        "sprung from %.1f m at frame %d, completed %s, mode goal %s; %s"
        % (length(sub(stealth_view.flat(spot), stealth_view.flat(sprung.feet))), sprung.frame,
           "too early" if early else "2 s later", "still open" if goal_open else "reached",
           bot.hunters_kept_off()))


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
    ok = finish(bot, False, ('expect-no-log "CaughtByCamera"',))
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
        scene = bot.walk_to_the_door(scene)
        scene = walk_unwatched(bot, scene, (0.0, 0.0, 10.8), 0.0)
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
    ok = finish(bot, False, ('expect-no-log "Catched"', 'expect-no-log "Caught by the ghost"'))
    return ok, "LEVEL FAILED" if ok else "NOT FAILED", (
        "seen by a camera after %.1f m; %s" % (bot.walked, bot.hunters_kept_off()))


PLAYS = {"trap": trap, "catch": catch, "camera": camera}
PLAYS_HELP = ("spring the hunt's trap (trap), walk up to the creature (catch) or into a "
              "camera's view (camera)")
