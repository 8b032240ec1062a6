'use strict';
// The web game's costs in a phone's browser (not a test: it prints a table).
//
//   node bench/web/bench_web.js --backend build/normal/server/orbit-backend \
//     --modules tools/browser-test/node_modules [--native build/normal/src/app/game] [--seconds 4]
//
// Download: .wasm + .js + .data + page, raw and gzip (goal <= 3 MB gzip). First frame: from
// navigation to the first frame drawn (the loading line hidden), on loopback (goal <= 2 s).
// First tap to the main menu's first frame. Frames: every level of both modes at a 780x1688
// canvas on SwiftShader, light settings, the browser's frame cap lifted, median and 95th
// percentile of requestAnimationFrame deltas over --seconds; the same levels native under
// Xvfb (the desktop game's --frame-stats) for the ratio. Memory: the wasm heap, the page's JS
// heap (CDP Runtime.getHeapUsage) and DOM nodes after each level, over two rounds of all 18.

const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const kit = require('../../tests/web/page_kit');

const LEVELS = [];
for (const mode of [1, 2]) for (let level = 1; level <= 9; ++level) LEVELS.push({ mode, level });

function download(game) {
  let raw = 0, gzip = 0;
  for (const name of fs.readdirSync(game)) {
    if (!/\.(wasm|js|data|html)$/.test(name)) continue;
    const bytes = fs.readFileSync(path.join(game, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};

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

async function memory(page, cdp) {
  const heap = await cdp.send('Runtime.getHeapUsage');
  const dom = await cdp.send('Memory.getDOMCounters');
  const wasm = await page.evaluate(() => Module.HEAP8.length);
  return { wasm, js: heap.usedSize, nodes: dom.nodes };
}

// The desktop game's p50 and p95 of one level under Xvfb, from its frame stats.
function native(program, { mode, level }, seconds) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-native-'));
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 800x1700x24', program, '--data-dir', dir,
    '--portrait', '--quality', 'low', '--frame-stats', '--scene', 'GamePlay', '--mode', String(mode),
    '--level', String(level), '--script', '-'],
  { input: `wait ${seconds}\nclick PauseButton\nquit\n`, encoding: 'utf8', timeout: 120000 });
  const found = /frame stats: 'GamePlay' ran \d+ frames, p50 ([\d.]+) ms, p95 ([\d.]+) ms/.exec(run.stdout);
  return found ? { p50: Number(found[1]), p95: Number(found[2]) } : null;
}

async function main() {
  const o = kit.commandLine({ 'web-build': path.resolve(__dirname, '../../build/web'), seconds: '4' });
  o.game = kit.gameDir(o.game, o['web-build']);
  const why = kit.missing(o);
  if (why) {
    console.log(`cannot measure: ${why}`);
    process.exit(kit.SKIP);
  }
  const seconds = Number(o.seconds);
  const size = download(o.game);
  console.log(`download: ${(size.raw / 1e6).toFixed(2)} MB, gzip ${(size.gzip / 1e6).toFixed(2)} MB (goal <= 3 MB)`);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-web-'));
  const { server, base } = await kit.startBackend(o.backend, dir, o.game);
  // 260x562.67 CSS pixels at 3 device pixels: a 780x1688 canvas.
  const phone = await kit.openPhone(o, { uncapped: true });
  try {
    const trouble = [];
    const page = await phone.context.newPage();
    await page.setViewportSize({ width: 260, height: 563 });
    await kit.watch(page, trouble);
    const cdp = await phone.context.newCDPSession(page);
    const game = new kit.WebGame(page, cdp);
    const started = Date.now();
    await game.load(`${base}/play/?quality=low`);
    console.log(`first frame after navigation: ${Date.now() - started} ms (goal <= 2000)`);
    const tapped = Date.now();
    const screen = await game.screen();
    await game.press(screen.width / 2, screen.height / 2, 0.15);
    for (;;) {
      const a = await game.bridge('orbitAwait', `until-log "scene 'MainMenu' loaded"`, 0, false);
      if (a.status === 'continue') break;
      if (Date.now() - tapped > 15000) throw new Error('no main menu 15 s after the first tap');
      await kit.sleep(5);
    }
    await game.frames(1);
    console.log(`first tap to the main menu's first frame: ${Date.now() - tapped} ms`);
    console.log(`canvas: ${screen.width}x${screen.height}`);

    const rows = [];
    for (let round = 1; round <= 2; ++round) {
      for (const l of LEVELS) {
        await game.load(`${base}/play/?quality=low&scene=GamePlay&mode=${l.mode}&level=${l.level}`);
        await game.bridge('orbitCommand', 'mark', 0);
        const deltas = (await frameDeltas(page, seconds)).slice(5);
        const m = await memory(page, cdp);
        rows.push({ round, ...l, p50: quantile(deltas, 0.5), p95: quantile(deltas, 0.95), ...m });
      }
    }
    console.log('\nround mode level  web p50  web p95  native p50  native p95  ratio  wasm MB  js MB  nodes');
    for (const r of rows) {
      const n = r.round === 1 && o.native ? native(o.native, r, seconds) : null;
      console.log([r.round, r.mode, r.level, r.p50.toFixed(2), r.p95.toFixed(2),
                   n ? n.p50.toFixed(2) : '-', n ? n.p95.toFixed(2) : '-',
                   n ? (r.p50 / n.p50).toFixed(1) : '-', (r.wasm / 1e6).toFixed(1),
                   (r.js / 1e6).toFixed(1), r.nodes].map(String).map(s => s.padStart(6)).join(' '));
    }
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
