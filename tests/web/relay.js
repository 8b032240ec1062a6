'use strict';
// The web game under a control script read from standard input, as `game --script -` plays
// the desktop one: the page opens in headless chromium at a phone's viewport against a real
// orbit-backend serving /play, and every line is played there. Lines that run no frames go
// through the page's bridge (dump, expect-*, mark, axis...); waits are real waits; click and
// hold press the object's point with a finger; down/move/up and touch-begin/move/end move a
// finger; key lines press the page's keys; screenshot takes the page's picture. Output is the
// desktop's: the game's log lines, dumps, "[error] script line N: ..." on a failure (exit 1).
//
// One line is the relay's own, since only the page has a keyboard's text box: `type TEXT`
// types TEXT (the rest of the line) key by key at a person's pace into the page's text box
// that has the focus, the name entry's once a tap has focused the game's field; with no text
// box focused it fails.
//
//   node relay.js --backend PATH --modules DIR [--game DIR | --web-build DIR] [--query Q]
//                 [--landscape] [--frame-seconds S] [--data-dir DIR] [--profile DIR]
//                 [--url BASE] [--chromium PATH]
//
// --query: the page's address options ("scene=GamePlay&mode=1&level=1"). --frame-seconds:
// `frames N` waits N x S seconds instead of N of the browser's frames, for bots that count
// frames at a fixed step. --profile: the browser's storage (the game's saved progress) in
// DIR, kept for the next run. --url: play the game of a backend already running at BASE
// instead of starting one over --data-dir. Exit 77 when the web game cannot be played here, saying why.

const path = require('node:path');
const readline = require('node:readline');
const kit = require('./page_kit');

// A press that a `click` makes: held as a person holds a tap.
const CLICK_SECONDS = 0.15;
// How often an until-log line is looked for.
const AWAIT_MS = 20;
// A person's pace between two keys typed.
const KEY_MS = 90;

// The page's key for a key name of the control-script language.
function pageKey(name) {
  const named = { space: 'Space', escape: 'Escape', return: 'Enter', enter: 'Enter', tab: 'Tab',
                  backspace: 'Backspace', left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp',
                  down: 'ArrowDown', 'left shift': 'ShiftLeft', 'right shift': 'ShiftRight' };
  if (named[name]) return named[name];
  return name.length === 1 ? (/[a-z]/.test(name) ? `Key${name.toUpperCase()}` : name) : name;
}

class Relay {
  constructor(game, options) {
    this.game = game;
    this.frameSeconds = options['frame-seconds'] ? Number(options['frame-seconds']) : null;
    this.out = [];
  }

  print(lines) {
    for (const line of lines) process.stdout.write(line + '\n');
  }

  // The log's lines since the last answer.
  async drain() {
    this.print((await this.game.bridge('orbitCommand', '', 0)).lines);
  }

  // Plays line `number`; false once the script is over (quit or a failure: `this.status`).
  async line(number, text) {
    const words = text.trim().split(/\s+/);
    const verb = words[0] || '';
    const point = async () => {
      const a = await this.game.bridge('orbitLocate', text, number);
      this.print(a.lines);
      return a.status === 'continue' ? a : null;
    };
    const xy = () => [Number(words[1]), Number(words[2])];
    switch (verb) {
      case 'wait':
        await kit.sleep(Number(words[1]) * 1000);
        break;
      case 'frames':
        if (this.frameSeconds) await kit.sleep(Number(words[1]) * this.frameSeconds * 1000);
        else await this.game.frames(Number(words[1]));
        break;
      case 'until-log':
        return this.untilLog(number, text);
      case 'click':
      case 'hold': {
        const at = await point();
        if (!at) return this.fail();
        await this.game.press(at.x, at.y, verb === 'hold' ? Number(words[2]) : CLICK_SECONDS);
        await this.game.frames(1);
        break;
      }
      case 'down':
      case 'touch-begin':
        await this.game.touch('touchStart', 0, await this.game.toCss(...xy()));
        break;
      case 'move':
      case 'touch-move':
        await this.game.touch('touchMove', 0, await this.game.toCss(...xy()));
        break;
      case 'up':
      case 'touch-end':
        await this.game.touch('touchEnd', 0, await this.game.toCss(...xy()));
        break;
      case 'key': {
        const key = pageKey(words.slice(1, -1).join(' '));
        if (words[words.length - 1] === 'down') await this.game.page.keyboard.down(key);
        else await this.game.page.keyboard.up(key);
        break;
      }
      case 'type': {
        const typed = text.trim().replace(/^type\s?/, '');
        const focused = await this.game.page.evaluate(() => {
          const box = document.activeElement;
          return Boolean(box && box.tagName === 'INPUT' && box.offsetParent !== null);
        });
        if (!focused) {
          this.print([`[error] script line ${number}: type: no text box has the focus (tap the field first)`]);
          return this.fail();
        }
        await this.game.page.keyboard.type(typed, { delay: KEY_MS });
        await this.game.frames(1);
        break;
      }
      case 'screenshot':
        await this.game.page.screenshot({ path: words[1] });
        break;
      case 'dump':
        if (words.length > 1) {
          const answer = await this.game.bridge('orbitCommand', 'dump', number);
          require('node:fs').writeFileSync(words[1], answer.lines.pop() + '\n');
          this.print(answer.lines);
          return true;
        }
      // falls through: a dump to the output is the bridge's own
      default: {
        const answer = await this.game.bridge('orbitCommand', text, number);
        this.print(answer.lines);
        if (answer.status === 'quit') return this.end(0);
        if (answer.status !== 'continue') return this.fail();
        return true;
      }
    }
    await this.drain();
    return true;
  }

  async untilLog(number, text) {
    const within = /\bwithin\s+([0-9.eE+-]+)\s*$/.exec(text);
    const deadline = Date.now() + (within ? Number(within[1]) : 60) * 1000;
    for (;;) {
      const last = Date.now() >= deadline;
      const answer = await this.game.bridge('orbitAwait', text, number, last);
      this.print(answer.lines);
      if (answer.status === 'continue') return true;
      if (answer.status !== 'pending') return this.fail();
      await kit.sleep(AWAIT_MS);
    }
  }

  fail() { return this.end(1); }
  end(status) {
    this.status = status;
    return false;
  }
}

async function main() {
  const o = kit.commandLine({ 'web-build': path.resolve(__dirname, '../../build/web') });
  o.game = kit.gameDir(o.game, o['web-build']);
  if ((!o.backend && !o.url) || !o.modules) throw new Error('--backend (or --url) and --modules are required');
  const why = kit.missing(o);
  if (why) {
    console.log(`SKIPPED: ${why}`);
    process.exit(kit.SKIP);
  }
  const dataDir = o['data-dir'] || require('node:fs').mkdtempSync(path.join(require('node:os').tmpdir(), 'orbit-relay-'));
  const { server, base } = o.url ? { server: null, base: o.url }
                                 : await kit.startBackend(o.backend, dataDir, o.game);
  const phone = await kit.openPhone(o, { landscape: Boolean(o.landscape), profile: o.profile || null });
  const trouble = [];
  let status = 0;
  try {
    const context = phone.context;
    const query = o.query ? `?${String(o.query).replace(/^\?/, '')}` : '';
    const game = await kit.WebGame.open(context, `${base}/play/${query}`, trouble);
    const relay = new Relay(game, o);
    await relay.drain();
    const input = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
    let number = 0;
    let going = true;
    // As the desktop game, it stops reading at a quit or a failure.
    for await (const text of input) {
      going = await relay.line(++number, text);
      if (!going) break;
    }
    input.close();
    status = going ? 0 : relay.status;
    if (status === 0) {
      await relay.drain();
      console.log('[info] script finished: every expectation held');
    }
  } finally {
    for (const line of trouble) process.stderr.write(`relay: ${line}\n`);
    await phone.close();
    if (server) await kit.stopBackend(server);
  }
  process.exit(status);
}

main().catch(error => {
  console.log(`[error] relay: ${error.message}`);
  process.exit(1);
});
