'use strict';
// What the relay, the browser test and the web bench share: Debian's chromium through
// playwright-core with WebGL2 on SwiftShader, orbit-backend serving the web game at /play,
// the page's trouble (page errors, console errors, WebGL errors, unhandled rejections), and
// the game on a page: its control-script bridge, screen points as CSS pixels, real touches.

const fs = require('node:fs');
const path = require('node:path');
const support = require('../testkit/browser_support.js');

const SKIP = 77;

// The options --name value as an object, with `defaults` under them.
function commandLine(defaults) {
  const values = { chromium: process.env.ORBIT_CHROMIUM || '/usr/bin/chromium', ...defaults };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    const next = argv[i + 1];
    if (next === undefined || next.startsWith('--')) values[name] = true;
    else values[name] = argv[++i];
  }
  return values;
}

// The web game's directory: the one given, else what the web build's game-dir file names.
function gameDir(given, webBuild) {
  if (given) return given;
  const file = path.join(webBuild, 'game-dir');
  if (!fs.existsSync(file)) return null;
  return fs.readFileSync(file, 'utf8').trim();
}

// Why the web game cannot be played here, or null: no browser, no playwright-core, no build.
function missing(o) {
  if (!fs.existsSync(o.chromium)) return `no browser at ${o.chromium} (scripts/install-deps test installs chromium)`;
  try {
    require.resolve(path.resolve(o.modules, 'playwright-core'));
  } catch (error) {
    return `playwright-core is not installed in ${o.modules} (scripts/install-deps test)`;
  }
  if (!o.game || !fs.existsSync(path.join(o.game, 'orbit-sweep.html')))
    return `no web build of the game${o.game ? ' in ' + o.game : ''} (scripts/build-web builds it)`;
  return null;
}

// A phone's browser for the game (see phone()): chromium with WebGL2 on SwiftShader; with
// `uncapped`, frames as fast as it draws; with `profile`, its storage (the game's IndexedDB)
// kept in that directory from one run to the next. close() ends it.
async function openPhone(o, { uncapped = false, landscape = false, profile = null } = {}) {
  const { chromium } = require(path.resolve(o.modules, 'playwright-core'));
  const args = ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (uncapped) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
  const home = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'orbit-web-'));
  const launch = {
    executablePath: o.chromium, headless: true, args,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home },
  };
  if (profile) {
    const context = await chromium.launchPersistentContext(profile, { ...launch, ...phone(landscape) });
    return { context, close: () => context.close() };
  }
  const browser = await chromium.launch(launch);
  const context = await browser.newContext(phone(landscape));
  return { context, close: () => browser.close() };
}

// A phone: 390x844 CSS pixels at 3 device pixels each, touch, mobile; `landscape` turns it.
function phone(landscape) {
  const viewport = landscape ? { width: 844, height: 390 } : { width: 390, height: 844 };
  return { viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
}

// orbit-backend over `dir`/backend.db on a free loopback port, serving `game` at /play.
function startBackend(program, dir, game) {
  fs.mkdirSync(dir, { recursive: true });
  return support.startBackend(program, dir, game ? ['--web-game', game] : []);
}

// Collects into `trouble` what a clean page never shows: page errors, console errors (the
// game's own error lines among them), WebGL errors the browser reports, unhandled rejections.
async function watch(page, trouble) {
  page.on('pageerror', error => trouble.push(`page error: ${error.message}`));
  page.on('console', message => {
    const text = message.text();
    if (message.type() === 'error') trouble.push(`console error: ${text}`);
    else if (/WebGL|GL_INVALID|GL ERROR/i.test(text) && message.type() === 'warning')
      trouble.push(`WebGL: ${text}`);
  });
  page.on('crash', () => trouble.push('the page crashed'));
  await page.addInitScript(() => {
    window.addEventListener('unhandledrejection', event =>
      console.error(`unhandled rejection: ${event.reason && (event.reason.stack || event.reason)}`));
  });
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The game on one page: the bridge's calls and real input at the game's screen points.
class WebGame {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map();  // held finger id -> CSS point
  }

  static async open(context, url, trouble) {
    const page = await context.newPage();
    await watch(page, trouble);
    const game = new WebGame(page, await context.newCDPSession(page));
    await game.load(url);
    return game;
  }

  // Navigates and waits for the bridge and the first frame drawn.
  async load(url) {
    await this.page.goto(url);
    await this.ready();
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  async ready() {
    await this.page.waitForFunction(() => typeof Module !== 'undefined' && Module.orbitCommand &&
                                    document.getElementById('loading').hidden,
                                    null, { timeout: 60000, polling: 50 });
  }

  // The bridge's answer to one line ({status, lines[, x, y]}); `call` is orbitCommand,
  // orbitLocate or orbitAwait.
  bridge(call, line, number, last) {
    return this.page.evaluate(([c, l, n, z]) => Module[c](l, n, z), [call, line, number, last]);
  }

  async dump() {
    const answer = await this.bridge('orbitCommand', 'dump', 0);
    return JSON.parse(answer.lines[answer.lines.length - 1]);
  }

  // The game's screen point (pixels from the bottom-left of the canvas's drawing) in CSS
  // pixels of the page.
  toCss(x, y) {
    return this.page.evaluate(([x, y]) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return { x: r.left + x * r.width / canvas.width,
               y: r.top + (canvas.height - y) * r.height / canvas.height };
    }, [x, y]);
  }

  // The canvas's drawing size: the game's screen.
  screen() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { width: canvas.width, height: canvas.height };
    });
  }

  async touch(type, id, at) {
    if (type === 'touchEnd') this.fingers.delete(id);
    else this.fingers.set(id, at);
    const touchPoints = [...this.fingers].map(([fid, p]) => ({ x: p.x, y: p.y, id: fid, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // One finger down at the game's point `x, y`, held `seconds`, lifted.
  async press(x, y, seconds, id = 0) {
    const at = await this.toCss(x, y);
    await this.touch('touchStart', id, at);
    await sleep(seconds * 1000);
    await this.touch('touchEnd', id, at);
  }

  // Waits `count` of the browser's frames.
  frames(count) {
    return this.page.evaluate(n => new Promise(resolve => {
      const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
      step();
    }), count);
  }
}

module.exports = { SKIP, commandLine, gameDir, missing, openPhone, phone, startBackend, stopBackend: support.stopBackend, watch, sleep, WebGame };
