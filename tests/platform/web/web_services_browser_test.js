'use strict';
// The web build's saved progress and backend client in a real browser (Debian's chromium,
// headless, driven by playwright-core), at a phone's viewport, against a real orbit-backend
// on the page's own origin:
//   - the first visit logs in as a new player and sends its data with the session ticket;
//     after a reload the same player (its id kept in IndexedDB) logs in again and gets its
//     data back;
//   - a second tab says the progress is kept in the first and keeps nothing itself; the first
//     tab's progress is intact after it;
//   - a backend that never answers gives the client's own timeout error.
// Exit 77 (skipped) when the web build, node's browser driver or the browser is missing.
//
//   node web_services_browser_test.js --backend PATH --modules DIR --game-dir-file FILE
//                                     --out DIR [--chromium PATH]

const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const { options, skip, check, startBackend, launchChromium } =
  require('../../testkit/browser_support.js');

const PAGE = 'orbit-sweep.html';
const OTHER_TAB = 'Orbit Sweep is open in another tab: progress is kept there';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// The game's files and, on the same origin, the backend's API: what a player's browser sees.
function startPageServer(gameDir, backendPort) {
  const server = http.createServer((request, response) => {
    if (request.url.startsWith('/v1/')) {
      const upstream = http.request({ host: '127.0.0.1', port: backendPort, path: request.url,
                                      method: request.method, headers: request.headers },
                                    answer => {
                                      response.writeHead(answer.statusCode, answer.headers);
                                      answer.pipe(response);
                                    });
      upstream.on('error', () => { response.writeHead(502); response.end(); });
      request.pipe(upstream);
      return;
    }
    const file = path.join(gameDir, path.basename(new URL(request.url, 'http://x').pathname));
    fs.readFile(file, (error, bytes) => {
      if (error) { response.writeHead(404); return response.end(); }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'text/plain' });
      response.end(bytes);
    });
  });
  return listen(server);
}

// Takes connections and never answers them.
function startSilentServer() {
  const held = [];
  const server = net.createServer(socket => held.push(socket));
  server.held = held;
  return listen(server);
}

function listen(server) {
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The page's console lines and its troubles: page errors and WebGL errors.
function watch(page, name, trouble) {
  const lines = [];
  page.on('console', message => lines.push(message.text()));
  page.on('pageerror', error => trouble.push(`${name}: page error: ${error.message}`));
  page.on('console', message => {
    if (message.type() === 'error' && /WebGL|GL_/.test(message.text()))
      trouble.push(`${name}: ${message.text()}`);
  });
  return lines;
}

async function waitForLine(lines, pattern, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = lines.find(line => pattern.test(line));
    if (found) return found;
    if (Date.now() > end)
      throw new Error(`failed: ${what}: no console line like ${pattern}; the lines:\n  ` +
                      lines.slice(-40).join('\n  '));
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

// The requests of one backend path, with their answers as they come.
function exchanges(page, route) {
  const seen = [];
  page.on('response', async response => {
    const request = response.request();
    if (new URL(request.url()).pathname !== route) return;
    seen.push({ request, status: response.status(), body: await response.text().catch(() => '') });
  });
  return seen;
}

// True once the page's copy of its preference file is in IndexedDB.
function prefsKept(page) {
  return page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('/orbit-sweep');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(false);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/orbit-sweep/prefs.db');
      get.onsuccess = () => resolve(!!get.result);
      get.onerror = () => resolve(false);
    };
  }));
}

async function waitUntil(test, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (!(await test())) {
    if (Date.now() > end) throw new Error(`failed: ${what}`);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

const customIdOf = exchange => JSON.parse(exchange.request.postData()).customId;

async function main() {
  const given = options(['backend', 'modules', 'game-dir-file', 'out']);
  if (!fs.existsSync(given['game-dir-file'])) skip(`no web build (${given['game-dir-file']}): scripts/build-web makes it`);
  const gameDir = fs.readFileSync(given['game-dir-file'], 'utf8').trim();
  if (!fs.existsSync(path.join(gameDir, PAGE))) skip(`no ${PAGE} in ${gameDir}: scripts/build-web makes it`);
  fs.mkdirSync(given.out, { recursive: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-services-'));
  const browser = await launchChromium(given, dir,
                                       ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']);
  const backend = await startBackend(given.backend, dir, ['--web-game', '']);
  const pages = await startPageServer(gameDir, Number(new URL(backend.base).port));
  const silent = await startSilentServer();
  const origin = `http://127.0.0.1:${pages.address().port}`;
  const trouble = [];

  try {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                    hasTouch: true };
    const context = await browser.newContext(phone);

    // The first visit: a new player, whose data goes out with the session's ticket.
    const first = await context.newPage();
    let lines = watch(first, 'first tab', trouble);
    let logins = exchanges(first, '/v1/login/custom-id');
    const updates = exchanges(first, '/v1/player/data/update');
    await first.goto(`${origin}/${PAGE}`);
    await waitForLine(lines, /^\[info\] User Created First Time$/, 'the first visit logs in as a new player');
    await waitUntil(() => updates.length > 0, 'the first visit sends its data');
    check(updates[0].status === 200, `the data update answered ${updates[0].status}: ${updates[0].body}`);
    check(/^Bearer [0-9a-f]{64}$/.test(updates[0].request.headers().authorization || ''),
          'the data update carries the session ticket');
    check(new URL(updates[0].request.url()).origin === origin, 'the backend is the page\'s origin');
    const player = customIdOf(logins[0]);
    await waitUntil(() => prefsKept(first), 'the preference file reaches IndexedDB');
    await first.screenshot({ path: path.join(given.out, 'first-visit.png') });

    // A reload: the same player, its data back from the server.
    logins = exchanges(first, '/v1/login/custom-id');
    const gets = exchanges(first, '/v1/player/data/get');
    lines.length = 0;
    await first.reload();
    await waitForLine(lines, /^\[info\] User was Already Created$/, 'after a reload the kept player logs in');
    check(customIdOf(logins[0]) === player, 'the reloaded page logs in as the same player');
    await waitUntil(() => gets.length > 0, 'the reloaded page asks for its data');
    check(gets[0].status === 200 && /GameData/.test(gets[0].body),
          `the data sent before comes back: ${gets[0].status} ${gets[0].body.slice(0, 200)}`);

    // A second tab of the game: its page says where the progress is kept, and it keeps none.
    const second = await context.newPage();
    const secondLines = watch(second, 'second tab', trouble);
    const secondLogins = exchanges(second, '/v1/login/custom-id');
    await second.goto(`${origin}/${PAGE}`);
    await second.waitForSelector('#orbit-page-notice', { timeout: 20000 });
    const notice = await second.textContent('#orbit-page-notice');
    check(notice === OTHER_TAB, `the second tab's notice: ${JSON.stringify(notice)}`);
    await waitForLine(secondLines, /^\[info\] User Created First Time$/, 'the second tab plays, as a player of its own');
    check(customIdOf(secondLogins[0]) !== player, 'the second tab did not read the first tab\'s store');
    await second.screenshot({ path: path.join(given.out, 'second-tab.png') });
    await second.close();

    logins = exchanges(first, '/v1/login/custom-id');
    lines.length = 0;
    await first.reload();
    await waitForLine(lines, /^\[info\] User was Already Created$/, 'the first tab\'s progress outlasts the second tab');
    check(customIdOf(logins[0]) === player, 'the first tab is still the same player');
    await context.close();

    // A backend that takes the connection and never answers: the client's own timeout.
    const quiet = await browser.newContext(phone);
    const timing = await quiet.newPage();
    const timingLines = watch(timing, 'silent backend', trouble);
    await timing.goto(`${origin}/${PAGE}?backend=http://127.0.0.1:${silent.address().port}`);
    const report = await waitForLine(timingLines, /no whole answer within 5000 ms/,
                                     'a silent backend times out', 30);
    check(/ServiceUnavailable/.test(report), `the timeout's report names its code: ${report}`);
    await quiet.close();

    check(trouble.length === 0, `the pages had trouble:\n  ${trouble.join('\n  ')}`);
    console.log('web services: saved progress across a reload, a second tab, the backend over ' +
                'fetch and its timeout all as expected');
  } finally {
    await browser.close();
    silent.held.forEach(socket => socket.destroy());
    silent.close();
    pages.close();
    backend.server.kill('SIGTERM');
  }
}

main().catch(error => {
  console.error(error.stack || String(error));
  process.exit(1);
});
