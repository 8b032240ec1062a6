#!/usr/bin/env python3
"""scripts/check-layers fails, naming the file and line, on each kind of wrong include, and
passes a tree that keeps to its doc; the real tree passes too.

Each case is a small tree in a temporary directory: a doc with a three-folder layer table and
a third-party table, and the sources of the case. Usage: check_layers_test.py --root CHECKOUT
"""
import argparse
import os
import subprocess
import sys
import tempfile

DOC = """# Layers

```layers
protocol
platform/core
# the engine as the game sees it
engine = platform/core
platform/desktop      platform/core
state                 engine
world                 engine state
server                protocol
```

```third-party
SQLite      | sqlite3.h   | platform/core server
Bullet      | bt          | -
```
"""

CLEAN = {
    "src/platform/core/log.h": '#include <vector>\n#include <sqlite3.h>\n',
    "src/state/GameData.h": '#include "platform/core/log.h"\n',
    "src/world/Laser.cpp": '#include "world/Laser.h"\n#include "state/GameData.h"\n',
    "server/main.cpp": '#include "server/stores/store.h"\n#include <sqlite3.h>\n',
    "server/routes.h": '#include "protocol/wire.h"\n',
    "protocol/wire.h": '#include <string_view>\n',
}

# name, files added to the clean tree, exit status, text every finding line must hold
CASES = [
    ("clean tree", {}, 0, None),
    ("include up the order", {"src/state/Bad.h": '#pragma once\n\n#include "world/Laser.h"\n'},
     1, 'src/state/Bad.h:3: state may not include "world/Laser.h"'),
    ("game sees the desktop", {"src/world/Shot.cpp": '#include "platform/desktop/window.h"\n'},
     1, 'src/world/Shot.cpp:1: world may not include "platform/desktop/window.h"'),
    ("third-party header outside its folder", {"src/world/Db.cpp": '\n#include <sqlite3.h>\n'},
     1, "src/world/Db.cpp:2: world may not include <sqlite3.h>"),
    ("library seen by no folder", {"src/platform/core/Body.cpp": '#include <btBulletDynamicsCommon.h>\n'},
     1, "src/platform/core/Body.cpp:1: platform/core may not include <btBulletDynamicsCommon.h>"),
    ("path outside every folder", {"src/world/Rel.cpp": '#include "Laser.h"\n'},
     1, 'src/world/Rel.cpp:1: "Laser.h" is not a path'),
    ("server reaching into src", {"server/routes.cpp": '#include "state/GameData.h"\n'},
     1, 'server/routes.cpp:1: server may not include "state/GameData.h"'),
    ("protocol reaching into src", {"protocol/codes.h": '#include "platform/core/log.h"\n'},
     1, 'protocol/codes.h:1: protocol may not include "platform/core/log.h"'),
    ("game sees the protocol", {"src/world/Net.cpp": '#include "protocol/wire.h"\n'},
     1, 'src/world/Net.cpp:1: world may not include "protocol/wire.h"'),
    ("folder missing from the table", {"src/frontend/Menu.cpp": '#include "state/GameData.h"\n'},
     1, "src/frontend/Menu.cpp: its folder is not in the layers"),
]

# A doc whose table names a folder below the line that uses it: the table itself is refused.
BAD_TABLE = DOC.replace("state                 engine", "state                 engine world")


def write_tree(base, files, doc):
    os.makedirs(os.path.join(base, "docs"))
    with open(os.path.join(base, "docs", "ARCHITECTURE.md"), "w") as out:
        out.write(doc)
    for path, text in files.items():
        full = os.path.join(base, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


def run(script, root):
    return subprocess.run([sys.executable, script, "--root", root], capture_output=True,
                          text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    checkout = parser.parse_args().root
    script = os.path.join(checkout, "scripts", "check-layers")
    failures = []
    for name, extra, status, finding in CASES:
        with tempfile.TemporaryDirectory() as base:
            write_tree(base, {**CLEAN, **extra}, DOC)
            result = run(script, base)
        lines = result.stdout.splitlines()
        if result.returncode != status:
            failures.append(f"{name}: exit {result.returncode}, want {status}\n{result.stdout}"
                            f"{result.stderr}")
        elif finding and (len(lines) != 1 or finding not in lines[0]):
            failures.append(f"{name}: want one line with {finding!r}, got {lines}")
    with tempfile.TemporaryDirectory() as base:
        write_tree(base, CLEAN, BAD_TABLE)
        result = run(script, base)
        if result.returncode != 2 or "'world' is not a folder or group listed above" not in result.stderr:
            failures.append(f"table naming a folder below: exit {result.returncode}\n"
                            f"{result.stderr}")
    real = run(script, checkout)
    if real.returncode != 0:
        failures.append(f"the real tree: exit {real.returncode}\n{real.stdout}{real.stderr}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
