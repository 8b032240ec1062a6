'use strict';
// The leaderboard's web page in a real browser (Debian's chromium, headless, driven by
// playwright-core): rows and their order, names that hold markup shown as text with nothing
// run, a new score drawn without a reload, the phone layout, and the refusal pages.
// Screenshots go to --out for a person to look at. Exit 77 (skipped) when the browser
// cannot run here, saying why.
//
//   node leaderboard_page_test.js --backend PATH --modules DIR --out DIR [--chromium PATH]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { options, check, same, startBackend, stopBackend, launchChromium,
        passedIfStoppedCleanly, failed } = require('../../testkit/browser_support.js');

const TITLE = 'WebPageTitle';

// A player of the test title, through the game's own API.
class Player {
  constructor(base, customId) {
    this.base = base;
    this.customId = customId;
  }
  async call(route, body) {
    const headers = { 'Content-Type': 'application/json' };
    if (this.ticket) headers.Authorization = `Bearer ${this.ticket}`;
    const response = await fetch(this.base + route, {
      method: 'POST', headers, body: JSON.stringify({ titleId: TITLE, ...body }) });
    const answer = await response.json();
    check(response.status === 200, `${route} answered ${response.status}: ${JSON.stringify(answer)}`);
    return answer;
  }
  async logIn() {
    this.ticket = (await this.call('/v1/login/custom-id',
                                   { customId: this.customId, createAccount: true })).sessionTicket;
    return this;
  }
  name(displayName) { return this.call('/v1/player/display-name', { displayName }); }
  score(value) {
    return this.call('/v1/player/statistics/update',
                     { statistics: [{ name: 'TotalScore', value }] });
  }
}

// Everything the page does that it must not: dialogs, uncaught errors, policy violations.
function watch(page, trouble) {
  page.on('dialog', dialog => {
    trouble.push(`a dialog opened: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
  page.on('pageerror', error => trouble.push(`page error: ${error.message}`));
  page.on('console', message => {
    if (message.type() === 'error' && !/favicon|status of 40\d/.test(message.text() + message.location().url))
      trouble.push(`console error: ${message.text()}`);
  });
  return page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation',
                              event => console.error(`policy violation: ${event.violatedDirective}`));
  });
}

// Waits for the page to show `count` rows; a timeout names what went wrong on the page.
async function waitForRows(page, count, trouble) {
  try {
    await page.waitForFunction(n => document.querySelectorAll('#rows tr').length === n, count,
                              { timeout: 10000 });
  } catch (error) {
    throw new Error(`the page never showed ${count} rows (${error.message.split('\n')[0]}); ` +
                    `on the page: ${JSON.stringify(trouble)}`);
  }
}

const rowsOf = page => page.$$eval('#rows tr', rows => rows.map(row =>
  Array.from(row.cells, cell => cell.textContent)));

async function main() {
  const given = options(['backend', 'modules', 'out']);
  fs.mkdirSync(given.out, { recursive: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-page-'));
  const browser = await launchChromium(given, dir);

  const { server, base } = await startBackend(given.backend, dir, ['--web-title', TITLE]);
  let exitCode;
  try {
    const script = '<script>alert(1)</script>';
    const bold = '<b>bold</b>';
    const ada = await new Player(base, 'player-ada').logIn();
    const boldPlayer = await new Player(base, 'player-bold').logIn();
    const scriptPlayer = await new Player(base, 'player-script').logIn();
    const nameless = await new Player(base, 'player-nameless').logIn();
    await ada.name('Ada');
    await boldPlayer.name(bold);
    await scriptPlayer.name(script);
    await ada.score(500);
    await boldPlayer.score(200);
    await nameless.score(100);
    // Both reach 300; the script's player got there first, though the other was on the board before.
    await scriptPlayer.score(300);
    await boldPlayer.score(300);

    const trouble = [];
    const desktop = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await watch(desktop, trouble);
    const response = await desktop.goto(`${base}/`);
    check(response.status() === 200, `/ answered ${response.status()}`);
    await waitForRows(desktop, 4, trouble);
    same(await rowsOf(desktop), [
      ['1', 'Ada', '500'], ['2', script, '300'], ['3', bold, '300'], ['4', 'NO NAME', '100'],
    ], 'the rows, highest first, ties by who reached the score first');
    check(await desktop.locator('#rows b, #rows script').count() === 0,
          'a name became markup (a <b> or <script> element in the rows)');
    same(await desktop.textContent('#title'), TITLE, 'the title shown');
    await desktop.screenshot({ path: path.join(given.out, 'leaderboard-desktop.png'), fullPage: true });

    // A score sent after the page loaded shows without a reload: the marker set now survives.
    await desktop.evaluate(() => { window.stillTheSamePage = true; });
    const late = await new Player(base, 'player-late').logIn();
    await late.name('Late Comer');
    await late.score(900);
    await desktop.waitForFunction(() => {
      const first = document.querySelector('#rows tr');
      return first && first.cells[1].textContent === 'Late Comer';
    }, null, { timeout: 15000 });
    check(await desktop.evaluate(() => window.stillTheSamePage === true), 'the page reloaded');
    same((await rowsOf(desktop))[0], ['1', 'Late Comer', '900'], 'the late score on top');
    same((await rowsOf(desktop)).length, 5, 'rows after the late score');

    const phoneContext = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const phone = await phoneContext.newPage();
    await watch(phone, trouble);
    await phone.goto(`${base}/title/${TITLE}`);
    await waitForRows(phone, 5, trouble);
    check(await phone.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
          'the phone page scrolls sideways');
    await phone.screenshot({ path: path.join(given.out, 'leaderboard-phone.png'), fullPage: true });

    for (const [route, status, heading] of [
      ['/title/NoSuchTitle', 404, 'No such leaderboard'],
      ['/title/bad', 400, 'That is not a title id'],
    ]) {
      const refused = await phone.goto(base + route);
      same(refused.status(), status, `the status of ${route}`);
      same(await phone.textContent('h1'), heading, `the heading of ${route}`);
    }

    same(trouble, [], 'what the page did that it must not');
  } finally {
    await browser.close();
    exitCode = await stopBackend(server);
  }
  passedIfStoppedCleanly(exitCode, dir, `passed; screenshots in ${given.out}`);
}

main().catch(failed);
