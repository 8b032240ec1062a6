'use strict';
// The web game's page as orbit-backend serves it at /play, in a real browser (Debian's
// chromium, headless, driven by playwright-core), at a phone's viewport: a page built like the
// web build's (an inline script, its .js, a .wasm compiled by streaming, a .data read) runs
// under the page's Content-Security-Policy and reaches the API on its origin, while eval and
// an injected inline script stay blocked. Exit 77 (skipped) when the browser cannot run here.
//
//   node web_game_page_test.js --backend PATH --modules DIR [--chromium PATH]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { options, check, same, startBackend, stopBackend, launchChromium,
        passedIfStoppedCleanly, failed } = require('../../testkit/browser_support.js');

// (i32, i32) -> i32 "add": the smallest module that shows WebAssembly compiled and run.
const ADD_MODULE = Buffer.from([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x07, 0x01, 0x60, 0x02, 0x7f, 0x7f,
  0x01, 0x7f, 0x03, 0x02, 0x01, 0x00, 0x07, 0x07, 0x01, 0x03, 0x61, 0x64, 0x64, 0x00, 0x00,
  0x0a, 0x09, 0x01, 0x07, 0x00, 0x20, 0x00, 0x20, 0x01, 0x6a, 0x0b,
]);

const PAGE = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<style>html, body { margin: 0; background: #000; } canvas { width: 100vw; height: 100vh; }</style>
<script>var Module = { started: true };</script>
</head>
<body>
<canvas id="canvas" style="display: block"></canvas>
<script async src="orbit-sweep.js"></script>
</body>
</html>
`;

const SCRIPT = `
(async () => {
  const probes = {};
  probes.inlineRan = typeof Module === 'object' && Module.started === true;
  const { instance } = await WebAssembly.instantiateStreaming(fetch('orbit-sweep.wasm'));
  probes.added = instance.exports.add(2, 3);
  const data = await new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', 'orbit-sweep.data');
    request.responseType = 'arraybuffer';
    request.onload = () => resolve(request.response.byteLength);
    request.onerror = reject;
    request.send();
  });
  probes.dataBytes = data;
  probes.apiStatus = (await fetch('/v1/web/leaderboard')).status;
  try { eval('1'); probes.evalRan = true; } catch (error) { probes.evalRan = false; }
  const injected = document.createElement('script');
  injected.text = 'window.injectedRan = true;';
  document.head.appendChild(injected);
  probes.injectedRan = window.injectedRan === true;
  window.probes = probes;
})().catch(error => { window.probes = { error: String(error) }; });
`;

function writeGame(dir) {
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, 'orbit-sweep.html'), PAGE);
  fs.writeFileSync(path.join(dir, 'orbit-sweep.js'), SCRIPT);
  fs.writeFileSync(path.join(dir, 'orbit-sweep.wasm'), ADD_MODULE);
  fs.writeFileSync(path.join(dir, 'orbit-sweep.data'), Buffer.alloc(5000, 7));
}

async function main() {
  const given = options(['backend', 'modules']);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-game-'));
  const game = path.join(dir, 'game');
  writeGame(game);
  const browser = await launchChromium(given, dir);

  const { server, base } = await startBackend(given.backend, dir, ['--web-game', game]);
  let exitCode;
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const trouble = [];
    page.on('pageerror', error => trouble.push(`page error: ${error.message}`));
    const encodings = {};
    page.on('response', response => {
      encodings[new URL(response.url()).pathname] = response.headers()['content-encoding'] || '';
    });
    await page.addInitScript(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation',
                                event => window.violations.push(event.violatedDirective));
    });
    const response = await page.goto(`${base}/play`);
    same(new URL(response.url()).pathname, '/play/', 'where /play leads');
    same(response.status(), 200, 'the page\'s status');
    await page.waitForFunction(() => window.probes !== undefined, null, { timeout: 10000 });
    same(await page.evaluate(() => window.probes),
         { inlineRan: true, added: 5, dataBytes: 5000, apiStatus: 200, evalRan: false,
           injectedRan: false },
         'what ran on the page and what the policy blocked');
    // Violation events are dispatched after the blocked act: wait for both.
    await page.waitForFunction(() => window.violations.length >= 2, null, { timeout: 5000 });
    same((await page.evaluate(() => window.violations)).sort(),
         ['script-src-elem', 'script-src'].sort(), 'the only policy violations: eval and the injected script');
    same(encodings['/play/orbit-sweep.data'], 'gzip', 'the data file\'s encoding');
    same(encodings['/play/orbit-sweep.js'], 'gzip', 'the script\'s encoding');
    same(trouble, [], 'errors on the page');

    // A reload revalidates every file and gets each unchanged one as 304.
    const revalidated = [];
    page.on('response', answer => revalidated.push(answer.status()));
    await page.reload();
    await page.waitForFunction(() => window.probes !== undefined, null, { timeout: 10000 });
    check(revalidated.includes(304), `a reload got no 304: ${JSON.stringify(revalidated)}`);
  } finally {
    await browser.close();
    exitCode = await stopBackend(server);
  }
  passedIfStoppedCleanly(exitCode, dir, 'passed');
}

main().catch(failed);
