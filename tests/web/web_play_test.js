'use strict';
// The web game in a phone's browser, by touch at a person's pace, against a real
// orbit-backend serving /play: the way in from the splash to laser level 1 by taps, level 1
// won by the laser bot through the relay, a reload that finds level 2 open, the score on the
// leaderboard page, and a landscape run. Screenshots go to --out. Fails on any page error,
// console error, WebGL error or unhandled rejection, listing them. Exit 77 (skipped) when the
// browser, playwright-core or the web build is missing, saying why.
//
//   node web_play_test.js --backend PATH --modules DIR --bots DIR --out DIR
//                         [--game DIR | --web-build DIR] [--chromium PATH]

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const kit = require('./page_kit');

const RELAY = path.join(__dirname, 'relay.js');

function check(condition, what) {
  if (!condition) throw new Error(`failed: ${what}`);
}

// A control script played on the page through the relay; its output when it held.
function relayScript(o, base, profile, lines, extra = []) {
  const run = spawnSync(process.execPath, [RELAY, '--url', base, '--modules', o.modules, '--game', o.game,
                                           '--profile', profile, ...extra],
                        { input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 180000 });
  check(run.status === 0, `the script on the page (exit ${run.status}):\n${run.stdout}${run.stderr}`);
  check(!run.stderr.includes('relay:'), `trouble on the page:\n${run.stderr}`);
  return run.stdout;
}

// The way a player takes into laser level 1: the splash's first tap, PLAY, the laser, level
// 1. The first screen after the menu shows an interstitial, closed once its button takes
// presses; the next ones fall within the interstitials' 60 s cap and show none.
function wayIntoLevelOne(out) {
  const closeAd = ['wait 0.7', 'expect-active AdOverlay/AdInterstitial true',
                   'click AdOverlay/AdInterstitial/CloseButton', 'wait 0.5'];
  return [
    'expect-scene Splash', `screenshot ${out}/phone-splash.png`,
    'touch-begin 585 1266', 'wait 0.15', 'touch-end 585 1266',
    `until-log "scene 'MainMenu' loaded" within 10`, 'wait 1', `screenshot ${out}/phone-menu.png`,
    'click PlayButton', 'wait 0.3', 'expect-scene ModeSelection', ...closeAd,
    'click ModeButton1', 'wait 0.3', 'expect-scene LevelSelection', 'wait 0.7',
    `screenshot ${out}/phone-levels.png`,
    'click LevelObjs1', 'wait 0.3', 'expect-scene Loading',
    `until-log "scene 'GamePlay' loaded" within 20`, 'wait 1',
    'expect-active Mode1Level1Planet true', `screenshot ${out}/phone-laser-1.png`,
    'expect-no-log "[error]"',
  ];
}

function bot(o, base, profile, name, level, extra = []) {
  const relay = [process.execPath, RELAY, '--url', base, '--modules', o.modules, '--game', o.game,
                 '--profile', profile].map(word => `'${word}'`).join(' ');
  const run = spawnSync('python3', [path.join(o.bots, name), '--level', String(level), '--relay', relay,
                                    '--data-dir', fs.mkdtempSync(path.join(os.tmpdir(), 'bot-')), ...extra],
                        { encoding: 'utf8', timeout: 300000 });
  check(run.status === 0, `${name} level ${level} by touch (exit ${run.status}):\n${run.stdout}${run.stderr}`);
  return run.stdout.trim();
}

async function main() {
  const o = kit.commandLine({ 'web-build': path.resolve(__dirname, '../../build/web') });
  o.game = kit.gameDir(o.game, o['web-build']);
  for (const needed of ['backend', 'modules', 'bots', 'out']) {
    if (!o[needed]) throw new Error(`--${needed} is required`);
  }
  const why = kit.missing(o);
  if (why) {
    console.log(`SKIPPED: ${why}`);
    process.exit(kit.SKIP);
  }
  fs.mkdirSync(o.out, { recursive: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-play-'));
  const profile = path.join(dir, 'profile');
  const { server, base } = await kit.startBackend(o.backend, path.join(dir, 'backend'), o.game);
  try {
    relayScript(o, base, profile, wayIntoLevelOne(o.out));
    console.log(bot(o, base, profile, 'laser_bot.py', 1, ['--device', 'touch', '--screen', '1170x2532']));

    // The progress kept: a fresh page of the same browser finds level 2 open.
    relayScript(o, base, profile, [
      `until-log "scene 'MainMenu' loaded" within 10`, 'wait 0.5', 'click PlayButton', 'wait 0.8',
      'click AdOverlay/AdInterstitial/CloseButton', 'wait 0.5', 'click ModeButton1', 'wait 0.8',
      'expect-scene LevelSelection',
      'expect-active LevelObjs2 true', `screenshot ${o.out}/phone-level-2-open.png`,
    ]);

    // Landscape: the same way in, on a turned phone.
    relayScript(o, base, fs.mkdtempSync(path.join(dir, 'landscape-')), [
      'expect-scene Splash', 'touch-begin 1266 585', 'wait 0.15', 'touch-end 1266 585',
      `until-log "scene 'MainMenu' loaded" within 10`, 'wait 1',
      `screenshot ${o.out}/landscape-menu.png`, 'expect-no-log "[error]"',
    ], ['--landscape']);

    // The leaderboard page of the same server.
    const phone = await kit.openPhone(o);
    try {
      const trouble = [];
      const page = await phone.context.newPage();
      await kit.watch(page, trouble);
      const response = await page.goto(`${base}/`);
      check(response.status() === 200, `/ answered ${response.status()}`);
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(o.out, 'phone-leaderboard.png'), fullPage: true });
      check(trouble.length === 0, `trouble on the leaderboard page:\n  ${trouble.join('\n  ')}`);
    } finally {
      await phone.close();
    }
  } finally {
    await kit.stopBackend(server);
  }
  console.log('web play: every step held');
}

main().catch(error => {
  console.log(error.message);
  process.exit(1);
});
