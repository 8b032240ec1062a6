#!/usr/bin/env python3
"""The player's account on a real game-backend server, run after run.

One `orbit-backend` process on loopback serves every run of the game here, each on its own
data directory (an installation), through `--backend`:

1. a first run creates the account, pushes the local record as the cloud copy and sends the
   score;
2. a second run finds the account, pulls the cloud copy (raised meanwhile on the server, as
   another phone of the same player would), merges it by the larger value and writes the
   merged record back to both sides;
3. an account without a cloud copy says "Null/NO Data Fetching from Server..." and changes
   nothing;
4. a second installation gets an account of its own: two leaderboard rows, and neither
   overwrites the other's cloud copy;
5. with the server down, answering garbage, or too slow to wait for, the login fails, a level
   is still won by play, the record is saved locally and its push is refused with a line;
6. once the server is back, the next start carries the level won while it was away;
7. a fresh player on a board of their own sees their row on the main menu's leaderboard at
   once, and after their first win, back on the main menu without a restart, the row carries
   the won score.

Exit status 0 when every step held; 1 otherwise.
"""

import argparse
import http.server
import json
import os
import select
import sqlite3
import subprocess
import sys
import tempfile
import threading
import urllib.error
import urllib.request

import laser_bot
from botkit import Game, GameError, fresh_data_dir, outcome_checks

TITLE = "orbit-sweep"
TIMEOUT = 120  # wall seconds for any one answer of the game


class Server:
    """orbit-backend on a free loopback port over a database of its own."""

    def __init__(self, binary, database):
        self.process = subprocess.Popen([binary, "--db", database, "--listen", "127.0.0.1:0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on "):
            raise GameError("orbit-backend did not start: %r" % line)
        self.url = "http://" + line.split()[-1]

    def call(self, path, body, ticket=None):
        request = urllib.request.Request(self.url + path, data=json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        if ticket:
            request.add_header("Authorization", "Bearer " + ticket)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return json.loads(answer.read())
        except urllib.error.HTTPError as error:
            raise GameError("%s answered %d: %s" % (path, error.code, error.read().decode()))

    def login(self, custom_id, create=False):
        answer = self.call("/v1/login/custom-id", {"titleId": TITLE, "customId": custom_id,
                                                   "createAccount": create})
        return answer["sessionTicket"], answer["playerId"]

    def cloud_copy(self, ticket):
        entries = self.call("/v1/player/data/get", {"titleId": TITLE}, ticket)["data"]
        texts = [e["value"] for e in entries if e["key"] == "GameData"]
        return json.loads(texts[0]) if texts else None

    def set_cloud_copy(self, ticket, record):
        self.call("/v1/player/data/update", {"titleId": TITLE,
                                             "data": {"GameData": json.dumps(record)}}, ticket)

    def board(self, ticket):
        return self.call("/v1/leaderboard/get", {"titleId": TITLE, "statistic": "TotalScore",
                                                 "startPosition": 0, "maxResults": 100},
                         ticket)["entries"]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def stored(data_dir, key):
    """A text preference of the installation, as the game stored it."""
    with sqlite3.connect(os.path.join(data_dir, "prefs.db")) as db:
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
    return row[0] if row else None


def local_record(data_dir):
    text = stored(data_dir, "GameData")
    return json.loads(text) if text else None


def wait_for(game, texts, what):
    """Runs frames until every one of `texts` has been logged, in whatever order the server's
    answers come."""
    for _ in range(400):
        if all(game.seen(t) for t in texts):
            return
        game.send("frames 5000")
        game.dump()  # reads the lines logged so far
    missing = [t for t in texts if not game.seen(t)]
    raise GameError("%s: never logged %r:\n%s" % (what, missing, "\n".join(game.log[-25:])))


def menu_run(args, data_dir, url, texts, absent=(), prefs=()):
    """One run of the game from the main menu against `url`, until it has logged `texts` (and
    none of `absent`, nor an error). Returns the run's log."""
    game = Game(args.game, None, None, laser_bot.DT, data_dir, TIMEOUT,
                options=["--backend", url, "--scene", "MainMenu", "--ads-fill", "no"])
    try:
        game.send(*prefs)
        wait_for(game, texts, "a run against the server")
        for text in list(absent) + ["[error]"]:
            if game.seen(text):
                raise GameError("a run against the server logged %r:\n%s"
                                % (text, "\n".join(game.log[-25:])))
        game.finish()
        return game.log
    finally:
        game.kill()


def first_and_second_run(args, server, home):
    """Steps 1 and 2 on one installation; returns its player's ticket and id."""
    fresh_data_dir(home)
    menu_run(args, home, server.url,
             ["User Created First Time", "Game data sent to the server",
              "Stats Updated Succesfully", "Leader Board Ready to Show Event Calling"],
             absent=["User was Already Created"])
    ticket, player = server.login(stored(home, "device_unique_id"))
    cloud = server.cloud_copy(ticket)
    if cloud != local_record(home):
        raise GameError("the first run's cloud copy %r is not the local record %r"
                        % (cloud, local_record(home)))
    # Another phone of the same player got further meanwhile.
    cloud.update(LevelCompleted=5, TotalScores=300)
    server.set_cloud_copy(ticket, cloud)
    menu_run(args, home, server.url,
             ["User was Already Created", "Stats Updated Succesfully",
              "Game data sent to the server"],
             absent=["User Created First Time"])
    merged = local_record(home)
    if merged.get("LevelCompleted") != 5 or merged.get("TotalScores") != 300:
        raise GameError("the pulled copy was not merged into the local record: %r" % merged)
    if server.cloud_copy(ticket) != merged:
        raise GameError("the merged record did not go back to the server")
    return ticket, player


def account_without_cloud_copy(args, server, home):
    fresh_data_dir(home)
    server.login("player-without-a-cloud-copy", create=True)
    menu_run(args, home, server.url,
             ["User was Already Created", "Null/NO Data Fetching from Server..."],
             absent=["Updating Data From Server"],
             prefs=['prefs-set backend_custom_id "player-without-a-cloud-copy"'])


def second_installation(args, server, home, first_ticket, first_player):
    fresh_data_dir(home)
    menu_run(args, home, server.url, ["User Created First Time", "Stats Updated Succesfully"])
    ticket, player = server.login(stored(home, "device_unique_id"))
    if player == first_player:
        raise GameError("two installations share one account")
    rows = {e["playerId"]: e["value"] for e in server.board(ticket)}
    if first_player not in rows or player not in rows:
        raise GameError("the leaderboard lacks a row of one of the installations: %r" % rows)
    if server.cloud_copy(first_ticket).get("LevelCompleted") != 5:
        raise GameError("the second installation overwrote the first one's cloud copy")


def board_rows(game):
    """The main menu's leaderboard as it shows: (name, score) rows, and whether it says that it
    has none."""
    objects = game.dump()["objects"]
    rows = {}
    for o in objects:
        parts = o["path"].split("/")
        if "Parent" in parts[:-2] and parts[-1] in ("Name", "Score") and o.get("active"):
            rows.setdefault(tuple(parts[:-1]), {})[parts[-1]] = o["text"]
    empty = any(o["name"] == "NoScoresText" and o["active"] for o in objects)
    return [(r.get("Name"), r.get("Score")) for r in rows.values()], empty


def open_board(game, since):
    """Waits for the main menu's leaderboard answer logged after line `since`, then opens the
    board with its button as a player does; returns what it shows."""
    for _ in range(400):
        if game.seen("Leader Board Ready to Show Event Calling", since):
            break
        game.send("frames 5000")
        game.dump()
    else:
        raise GameError("the main menu's leaderboard never came:\n" + "\n".join(game.log[-25:]))
    game.send("wait 0.3", "click LeaderBoardButton", "wait 0.6",
              "expect-active LeaderBoardPannel true")
    return board_rows(game)


def own_row_after_first_win(args, server, home):
    """Step 7, through the real screens: main menu, a level won by play, the main menu again."""
    fresh_data_dir(home)
    title = "orbit-sweep-own-row-%d" % os.getpid()
    game = Game(args.game, None, None, laser_bot.DT, home, TIMEOUT,
                options=["--backend", server.url, "--scene", "MainMenu", "--ads-fill", "no"])
    try:
        game.send('prefs-set backend_title_id "%s"' % title)
        rows, empty = open_board(game, 0)
        if rows != [("NO NAME", "0")] or empty:
            raise GameError("a fresh player's first board shows %r (says empty: %s), not their "
                            "own row" % (rows, empty))
        game.send("click CloseButton", "wait 0.6", "click PlayButton", "wait 0.5",
                  "click ModeButton1", "wait 0.5", "click LevelObjs1",
                  'until-log "scene \'GamePlay\' loaded" within 20', "frames 2")
        laser_bot.Bot(game, 1, laser_bot.Hand("mouse", 3), False).clear()
        game.send(*outcome_checks(True), "wait 2")
        since = len(game.log)
        game.send("click MainMenuBtn", 'until-log "scene \'MainMenu\' loaded" within 5')
        game.dump()
        rows, empty = open_board(game, since)
        score = str(local_record(home)["TotalScores"])
        if score == "0" or rows != [("NO NAME", score)] or empty:
            raise GameError("after the first win (score %s) the board shows %r (says empty: %s)"
                            % (score, rows, empty))
        game.send('expect-no-log "[error]"')
        if game.finish() != 0:
            raise GameError("the run to the board after a win failed:\n"
                            + "\n".join(game.log[-25:]))
    finally:
        game.kill()


class BadBackend:
    """A backend on loopback that misbehaves: answers garbage at once, or nothing until the
    game's client gives up and hangs up (a minute at most)."""

    def __init__(self, slow):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                if slow:
                    # The whole request read, the socket turns readable when the client hangs up.
                    self.rfile.read(int(self.headers.get("Content-Length", 0)))
                    select.select([self.connection], [], [], 60)
                body = b"<html>this is no answer of a game backend"
                try:
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                except OSError:
                    pass  # the game's client gave up waiting

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def closed_port(args):
    """The address of a server that was there a moment ago: nothing listens on it now."""
    with tempfile.TemporaryDirectory() as scratch:
        probe = Server(args.server, os.path.join(scratch, "gone.db"))
        url = probe.url
        probe.stop()
    return url


def won_without_backend(args, home, url, login_error):
    """A laser level won by play while the backend at `url` fails the login as `login_error`:
    the game plays on, saves the level locally and logs the refused push."""
    fresh_data_dir(home)
    game = Game(args.game, 1, 1, laser_bot.DT, home, TIMEOUT, options=["--backend", url])
    try:
        laser_bot.Bot(game, 1, laser_bot.Hand("mouse", 7), False).clear()
        game.send(*outcome_checks(True), "wait 1",
                  'expect-log "user data update refused: no login has succeeded"',
                  'expect-no-log "[error]"')
        wait_for(game, ["Custom Login Error" + login_error], "a login to a failing backend")
        if game.finish() != 0:
            raise GameError("the level against a failing backend failed:\n"
                            + "\n".join(game.log[-25:]))
    finally:
        game.kill()
    if (local_record(home) or {}).get("LevelCompleted") != 1:
        raise GameError("the level won offline was not saved locally: %r" % local_record(home))


def back_online(args, server, home):
    """The next start with the server back carries the progress made while it was away."""
    menu_run(args, home, server.url, ["User Created First Time", "Game data sent to the server"])
    ticket, _ = server.login(stored(home, "device_unique_id"))
    if (server.cloud_copy(ticket) or {}).get("LevelCompleted") != 1:
        raise GameError("the level won while the server was away did not reach it")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the game's executable")
    parser.add_argument("--server", required=True, help="orbit-backend")
    parser.add_argument("--data-dir", required=True, help="a directory for the runs' data")
    args = parser.parse_args()
    os.makedirs(args.data_dir, exist_ok=True)
    steps = []

    def home(name):
        return os.path.join(args.data_dir, name)

    database = home("server.db.%d" % os.getpid())
    server = Server(args.server, database)
    try:
        ticket, player = first_and_second_run(args, server, home("a"))
        steps.append("first run pushed, second run pulled and merged")
        account_without_cloud_copy(args, server, home("b"))
        steps.append("no cloud copy: nothing merged")
        second_installation(args, server, home("c"), ticket, player)
        steps.append("two installations, two accounts")
        won_without_backend(args, home("d"), closed_port(args), "ServiceUnavailable")
        steps.append("server down: level saved locally, push refused")
        for slow, code in ((False, "BadResponse"), (True, "ServiceUnavailable")):
            bad = BadBackend(slow)
            try:
                won_without_backend(args, home("e" if slow else "f"), bad.url, code)
            finally:
                bad.stop()
            steps.append("server %s: the same" % ("slow" if slow else "answering garbage"))
        back_online(args, server, home("d"))
        steps.append("server back: the next start carries the level")
        own_row_after_first_win(args, server, home("g"))
        steps.append("own row on the board, at once and after the first win")
    except GameError as error:
        print("FAILED after: %s\n%s" % ("; ".join(steps) or "nothing", error))
        return 1
    finally:
        server.stop()
        for suffix in ("", "-wal", "-shm"):
            try:
                os.remove(database + suffix)
            except FileNotFoundError:
                pass
    print("held: " + "; ".join(steps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
