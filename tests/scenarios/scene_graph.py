#!/usr/bin/env python3
"""The game's scene graph as one table, every row played through the real buttons.

Each row starts the game headless at its scene, plays the trigger a person would (a wait, a
button press, a key), and checks that the scene it names comes up, through the screens it must
pass and never through those it must not, with the row's side effects. The transitions of a
level won by play (next level, and after level 9 the main menu) are played by newcomer.py.

Exit status 0 when every row held; 1 otherwise, with the failing rows and their output.
"""

import argparse
import os
import shutil
import subprocess
import sys


def loaded(scene, within=20):
    return "until-log \"scene '%s' loaded\" within %g" % (scene, within)


def never(scene):
    return "expect-no-log \"scene '%s' loaded\"" % scene


OPEN_LEVEL = ["wait 0.5", "click ObjectiveOkButton", "wait 0.5"]
# Once the pause panel's buttons are in, an interstitial comes over it: the player closes it.
PAUSE = OPEN_LEVEL + ["click PauseButton", "wait 1.5", "expect-timescale 0", "wait 0.5",
                      "click AdOverlay/AdInterstitial/CloseButton", "wait 0.2"]

# (from, start options, trigger, to, checks once there)
ROWS = [
    ("Splash", [], ["mark", "wait 4.5", never("MainMenu"), "wait 1"], "MainMenu",
     ["expect-active PlayButton true"]),
    ("MainMenu", [], ["wait 0.5", "click PlayButton"], "ModeSelection", []),
    ("ModeSelection", [], ["wait 0.3", "click ModeButton1"], "LevelSelection",
     ['expect-text Title "LASER LEVELS"']),
    ("ModeSelection", [], ["wait 0.3", "click ModeButton2"], "LevelSelection",
     ['expect-text Title "ROCKET LEVELS"']),
    ("ModeSelection", [], ["wait 0.3", "click BackButton"], "MainMenu", []),
    ("ModeSelection", [], ["wait 0.3", "key escape down", "key escape up"], "MainMenu", []),
    ("LevelSelection", ["--mode", "1"], ["wait 0.3", "click LevelObjs1", loaded("Loading", 1)],
     "GamePlay", ["frames 2", "expect-active Mode1Level1Planet true"]),
    ("LevelSelection", ["--mode", "2", "--level", "1"],
     ["wait 0.3", "click NextButton", loaded("Loading", 1)], "GamePlay",
     ["frames 2", "expect-active Mode2Level1Planet true"]),
    ("LevelSelection", [], ["wait 0.3", "click BackButton"], "ModeSelection", []),
    ("Loading", ["--mode", "2", "--level", "4"], [], "GamePlay",
     ["frames 2", "expect-active Mode2Level4Planet true"]),
    ("GamePlay", ["--mode", "1", "--level", "3"], PAUSE + ["mark", "click Restart"], "GamePlay",
     [never("Loading"), "frames 2", "expect-active Mode1Level3Planet true",
      "expect-timescale 1"]),
    ("GamePlay", ["--mode", "1", "--level", "3"], PAUSE + ["mark", "click MainMenu"], "MainMenu",
     [never("Loading"), "expect-timescale 1"]),
]


def play(game, data_dir, row):
    start, options, trigger, to, checks = row
    script = trigger + [loaded(to), "expect-scene " + to] + checks + ['expect-no-log "[error]"']
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    run = subprocess.run([game, "--headless", "--data-dir", data_dir, "--scene", start] + options
                         + ["--script", "-"], input="\n".join(script) + "\n",
                         capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout + run.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the game's executable")
    parser.add_argument("--data-dir", required=True, help="a directory for the runs' data")
    args = parser.parse_args()
    failed = 0
    for number, row in enumerate(ROWS, 1):
        status, output = play(args.game, os.path.join(args.data_dir, str(number)), row)
        name = "row %d: %s -> %s" % (number, row[0], row[3])
        if status == 0:
            print("held: " + name)
        else:
            failed += 1
            print("FAILED: %s (exit %d)\n%s" % (name, status, output[-3000:]))
    print("%d of %d transitions held" % (len(ROWS) - failed, len(ROWS)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
