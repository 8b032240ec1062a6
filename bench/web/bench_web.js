'use strict';
// The web game's costs in a phone's browser (not a test: it prints a table).
//
//   node bench/web/bench_web.js --backend build/normal/server/orbit-backend \
//     --modules tools/browser-test/node_modules [--native build/normal/src/app/game] [--seconds 4]
//     [--uncapped]
//
// Download: the page and its .js, .wasm and .data as orbit-backend sends them (gzip), beside
// their raw size (goal <= 3 MB gzip). First frame: from navigation to the first frame drawn
// (the loading line hidden), on loopback (goal <= 2 s). First tap to the main menu's first
// frame. Frames: every level of both modes at a 780x1688 canvas on SwiftShader, light
// settings, median and 95th percentile over --seconds of three figures:
//   paced  the requestAnimationFrame deltas at the browser's 60 a second: 16.7 unless frames
//          are missed; with the engine's callback time in the same frames (its CPU cost:
//          the drawing is only queued for the GPU process then). --uncapped adds chromium's
//          --disable-frame-rate-limit --disable-gpu-vsync: rAF then comes back to back and
//          the main thread stalls on the GPU process (frames over 100 ms, so the game's clock
//          falls behind), which makes these deltas no cost figure;
//   b2b    frames back to back (Module.orbitFrameTiming(true)): the callback time, mostly the
//          CPU's share; a frame that finds the GPU process's queue full waits there, so the
//          95th percentile carries the drawing;
//   period the wall time per frame back to back: what a frame really costs the page, drawing
//          on SwiftShader included (the main thread waits on the GPU process whenever it is
//          ahead): 1000 / period is the rate the page can reach.
// The same levels native under Xvfb (the desktop game's --frame-stats at 720x1280, the
// closest portrait window, uncapped) for the ratio of the period to native p50. Memory: the wasm
// heap, the page's JS heap (CDP Runtime.getHeapUsage) and DOM nodes after each level, over
// two rounds of all 18; each level is a navigation of the same tab.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const kit = require('../../tests/web/page_kit');

const LEVELS = [];
for (const mode of [1, 2]) for (let level = 1; level <= 9; ++level) LEVELS.push({ mode, level });

// Bytes of one GET as the server sends it, and as it unpacks.
function fetched(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'Accept-Encoding': 'gzip' } }, response => {
      let sent = 0;
      response.on('data', chunk => { sent += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, sent,
                                        gzip: response.headers['content-encoding'] === 'gzip' }));
    }).on('error', reject);
  });
}

// The page and its files as the server sends them: raw bytes on disk, bytes on the wire.
async function download(base, game) {
  let raw = 0, sent = 0;
  const plain = [];
  for (const name of fs.readdirSync(game)) {
    if (!/\.(wasm|js|data|html)$/.test(name)) continue;
    raw += fs.statSync(path.join(game, name)).size;
    const got = await fetched(`${base}/play/${name}`);
    if (got.status !== 200) throw new Error(`/play/${name} answered ${got.status}`);
    if (!got.gzip) plain.push(name);
    sent += got.sent;
  }
  return { raw, sent, plain };
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};
const spread = values => ({ p50: quantile(values, 0.5), p95: quantile(values, 0.95) });

// requestAnimationFrame deltas over `seconds`.
function frameDeltas(page, seconds) {
  return page.evaluate(s => new Promise(resolve => {
    const deltas = [];
    let last = null;
    const end = performance.now() + s * 1000;
    const step = now => {
      if (last !== null) deltas.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step); else resolve(deltas);
    };
    requestAnimationFrame(step);
  }), seconds);
}

// The paced figures: rAF deltas, and the engine's callback times of the same seconds.
async function paced(page, seconds) {
  await page.evaluate(() => Module.orbitFrameCosts());
  const deltas = (await frameDeltas(page, seconds)).slice(5);
  const costs = await page.evaluate(() => Module.orbitFrameCosts());
  return { raf: spread(deltas), cpu: spread(costs.slice(5)) };
}

// Frames back to back over `seconds` (timed on the page, as rAF no longer comes while the
// frames hold the main thread); then paced by the browser again.
async function backToBack(page, seconds) {
  const costs = await page.evaluate(s => new Promise(resolve => {
    Module.orbitFrameCosts();
    Module.orbitFrameTiming(true);
    const start = performance.now();
    setTimeout(() => {
      Module.orbitFrameTiming(false);
      resolve({ took: performance.now() - start, costs: Module.orbitFrameCosts() });
    }, s * 1000);
  }), seconds);
  return { b2b: spread(costs.costs.slice(5)), period: costs.took / Math.max(1, costs.costs.length) };
}

// What the page holds once the garbage of earlier pages is collected.
async function memory(page, cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const dom = await cdp.send('Memory.getDOMCounters');
  const wasm = await page.evaluate(() => Module.HEAP8.length);
  return { wasm, js: heap.usedSize, nodes: dom.nodes };
}

// The desktop game's p50 and p95 of one level under Xvfb, from its frame stats, which it
// writes at a scene change: `seconds` in the level, then the pause panel's way to the main
// menu. Null where that way is closed (the line never comes).
function native(program, { mode, level }, seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-native-'));
  const script = [`wait ${seconds}`, 'click ObjectiveOkButton', 'wait 0.3', 'click PauseButton',
                  'wait 0.5', 'click MainMenu', `until-log "scene 'MainMenu'"`, 'quit', ''].join('\n');
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 800x1400x24', program, '--data-dir', dir,
    '--portrait', '--quality', 'low', '--frame-stats', '--scene', 'GamePlay', '--mode', String(mode),
    '--level', String(level), '--script', '-'],
  { input: script, encoding: 'utf8', timeout: 120000 });
  fs.rmSync(dir, { recursive: true, force: true });
  const found = /frame stats: 'GamePlay' ran \d+ frames, p50 ([\d.]+) ms, p95 ([\d.]+) ms/.exec(run.stdout);
  return found ? { p50: Number(found[1]), p95: Number(found[2]) } : null;
}

const mb = bytes => (bytes / 1e6).toFixed(2);
const fixed = (value, digits = 2) => (Number.isFinite(value) ? value.toFixed(digits) : '-');

async function main() {
  const o = kit.commandLine({ 'web-build': path.resolve(__dirname, '../../build/web'), seconds: '4' });
  o.game = kit.gameDir(o.game, o['web-build']);
  const why = kit.missing(o);
  if (why) {
    console.log(`cannot measure: ${why}`);
    process.exit(kit.SKIP);
  }
  const seconds = Number(o.seconds);
  const [load] = os.loadavg();
  console.log(`${new Date().toISOString()} on ${os.cpus().length} cores, load ${load.toFixed(1)}`);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-web-'));
  const { server, base } = await kit.startBackend(o.backend, dir, o.game);
  const size = await download(base, o.game);
  console.log(`download: ${mb(size.raw)} MB on disk, ${mb(size.sent)} MB as sent (goal <= 3 MB)` +
              (size.plain.length ? `; sent without gzip: ${size.plain.join(', ')}` : ''));
  if (size.sent > 3e6) console.log(`  over the goal by ${mb(size.sent - 3e6)} MB`);

  // 260x562.67 CSS pixels at 3 device pixels: a 780x1688 canvas.
  const phone = await kit.openPhone(o, { uncapped: Boolean(o.uncapped) });
  try {
    const trouble = [];
    const page = await phone.context.newPage();
    await page.setViewportSize({ width: 260, height: 563 });
    await kit.watch(page, trouble);
    const cdp = await phone.context.newCDPSession(page);
    const game = new kit.WebGame(page, cdp);
    let menu = null;
    const menuLine = message => { if (message.text().includes("scene 'MainMenu' loaded")) menu = Date.now(); };
    page.on('console', menuLine);
    const started = Date.now();
    await game.load(`${base}/play/?quality=low`);
    const first = Date.now();
    console.log(`first frame after navigation: ${first - started} ms (goal <= 2000)`);
    // The player's first tap at the first frame; the splash then holds its 5 s of real time.
    const screen = await game.screen();
    await game.press(screen.width / 2, screen.height / 2, 0.15);
    while (menu === null && Date.now() - first < 30000) await kit.sleep(5);
    if (menu === null) {
      console.log(`first tap to the main menu's first frame: no main menu within 30 s ` +
                  `(the scene is ${(await game.dump()).scene})`);
    } else {
      await game.frames(1);
      console.log(`first tap to the main menu's first frame: ${Date.now() - first} ms ` +
                  `(the splash's 5 s in it)`);
    }
    page.off('console', menuLine);

    const rows = [];
    for (let round = 1; round <= 2; ++round) {
      for (const l of LEVELS) {
        await game.load(`${base}/play/?quality=low&scene=GamePlay&mode=${l.mode}&level=${l.level}`);
        const canvas = await game.screen();
        const row = { round, ...l, canvas: `${canvas.width}x${canvas.height}` };
        if (round === 1) Object.assign(row, await paced(page, seconds), await backToBack(page, seconds));
        rows.push(Object.assign(row, await memory(page, cdp)));
      }
    }
    const nativeRuns = new Map();
    if (o.native) for (const l of LEVELS) nativeRuns.set(`${l.mode}/${l.level}`, native(o.native, l, seconds));

    console.log(`\ncanvas ${rows[0].canvas}; ms; p50/p95`);
    console.log('mode level  raf p50  raf p95  cpu p50  cpu p95  b2b p50  b2b p95   period  nat p50  nat p95  ratio');
    for (const r of rows.filter(r => r.round === 1)) {
      const n = nativeRuns.get(`${r.mode}/${r.level}`);
      console.log([r.mode, r.level, fixed(r.raf.p50), fixed(r.raf.p95), fixed(r.cpu.p50), fixed(r.cpu.p95),
                   fixed(r.b2b.p50), fixed(r.b2b.p95), fixed(r.period), n ? fixed(n.p50) : '-',
                   n ? fixed(n.p95) : '-', n ? fixed(r.period / n.p50, 1) : '-']
        .map(String).map((s, i) => s.padStart(i < 2 ? 4 : i === 11 ? 6 : 8)).join(' '));
    }
    const slow = rows.filter(r => r.round === 1 && r.period > 1000 / 60);
    for (const r of slow)
      console.log(`  level ${r.mode}/${r.level}: ${fixed(r.period)} ms a frame back to back, ` +
                  `${fixed(r.period - 1000 / 60)} ms over 16.7`);

    console.log('\nround mode level  wasm MB  js MB  nodes');
    for (const r of rows)
      console.log([r.round, r.mode, r.level, mb(r.wasm), mb(r.js), r.nodes].map(String)
        .map(s => s.padStart(5)).join(' '));
    const top = (round, key) => Math.max(...rows.filter(r => r.round === round).map(r => r[key]));
    for (const key of ['wasm', 'js', 'nodes'])
      console.log(`${key}: round 1 at most ${top(1, key)}, round 2 at most ${top(2, key)} ` +
                  `(growth ${top(2, key) - top(1, key)})`);
    if (trouble.length) console.log(`\ntrouble on the page:\n  ${trouble.join('\n  ')}`);
  } finally {
    await phone.close();
    await kit.stopBackend(server);
  }
}

main().catch(error => {
  console.log(error.stack);
  process.exit(1);
});
