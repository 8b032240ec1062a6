'use strict';
// The web game in a phone's browser, by touch at a person's pace, against a real
// orbit-backend serving /play: the way in from the splash to laser level 1 by taps, with the
// player's name typed into the menu's name entry on the way; level 1 won by the laser bot
// through the relay, rocket level 1 by the rocket bot's drags and taps, the hunt on foot by
// the foot bot's look-pad drags and taps, and a walk with the on-screen stick; a reload that
// finds level 2 open and the name kept; the name with its score on the leaderboard page; and a landscape run. Screenshots go
// to --out. Fails on any page error,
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
                        { input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 180000,
                          maxBuffer: 256 << 20 });
  check(run.status === 0, `the script on the page (exit ${run.status}):\n${run.stdout}${run.stderr}`);
  check(!run.stderr.includes('relay:'), `trouble on the page:\n${run.stderr}`);
  return run.stdout;
}

// The player's name, typed into the menu's name entry.
const NAME = 'Ada Orbit';

// The way a player takes into laser level 1: the splash's first tap, the name set in the
// menu's name entry (the page's own text box over it), PLAY, the laser, level 1. The first screen after the menu shows an interstitial, closed once its button takes
// presses; the next ones fall within the interstitials' 60 s cap and show none.
function wayIntoLevelOne(out) {
  const closeAd = ['wait 0.7', 'expect-active AdOverlay/AdInterstitial true',
                   'click AdOverlay/AdInterstitial/CloseButton', 'wait 0.5'];
  return [
    'expect-scene Splash', `screenshot ${out}/phone-splash.png`,
    'touch-begin 585 1266', 'wait 0.15', 'touch-end 585 1266',
    `until-log "scene 'MainMenu' loaded" within 10`, 'wait 1', `screenshot ${out}/phone-menu.png`,
    'click ChangeNameButton', 'wait 0.6', 'expect-active ChangeNamePannel true',
    'click NameField', 'wait 0.3', `type ${NAME}`, 'wait 0.3', `screenshot ${out}/phone-name-entry.png`,
    'click Canvas/ChangeNamePannel/ChangeNamePannelBody/OkButton', 'wait 0.6', 'expect-active ChangeNamePannel false',
    `expect-text NameText "${NAME}"`, `screenshot ${out}/phone-name.png`,
    'click PlayButton', 'wait 0.3', 'expect-scene ModeSelection', ...closeAd,
    'click ModeButton1', 'wait 0.3', 'expect-scene LevelSelection', 'wait 0.7',
    `screenshot ${out}/phone-levels.png`,
    'click LevelObjs1', 'wait 0.3', 'expect-scene Loading',
    `until-log "scene 'GamePlay' loaded" within 20`, 'wait 1',
    'expect-active Mode1Level1Planet true', `screenshot ${out}/phone-laser-1.png`,
    'expect-no-log "[error]"',
  ];
}

// A bot's play of `level` on the page by touch; its screenshots are `picture`-start.png,
// -end.png and its own moments in --out.
function bot(o, base, profile, name, level, picture, extra = []) {
  const relay = [process.execPath, RELAY, '--url', base, '--modules', o.modules, '--game', o.game,
                 '--profile', profile].map(word => `'${word}'`).join(' ');
  const run = spawnSync('python3', [path.join(o.bots, name), '--level', String(level), '--relay', relay,
                                    '--data-dir', fs.mkdtempSync(path.join(os.tmpdir(), 'bot-')),
                                    '--pictures', path.join(o.out, picture), ...extra],
                        { encoding: 'utf8', timeout: 300000 });
  check(run.status === 0, `${name} level ${level} by touch (exit ${run.status}):\n${run.stdout}${run.stderr}`);
  return run.stdout.trim();
}

// The walking stick on the page: held pushed up for a second, the player walks ahead. The
// stick's middle is its place in the HUD (175, 300 of 1280 x 720) at the phone's HUD scale.
function walkWithTheStick(o, base, profile) {
  const out = relayScript(o, base, profile, [
    // Past the level's opening fade, so that the picture shows the HUD.
    'wait 1.5', 'click ObjectiveOkButton', 'wait 3.5', 'expect-active MoveStick true', 'dump',
    'touch-begin 314 538', 'wait 0.05', 'touch-move 314 740', 'wait 0.5',
    `screenshot ${o.out}/phone-hunt-stick.png`, 'wait 0.5', 'touch-end 314 740', 'wait 0.3', 'dump',
  ], ['--query', 'scene=GamePlay&mode=1&level=8']);
  const feet = out.split('\n').filter(line => line.startsWith('{')).map(line =>
    JSON.parse(line).objects.find(obj => obj.path === 'Mode1Level8Player').position);
  const walked = Math.hypot(feet[1][0] - feet[0][0], feet[1][2] - feet[0][2]);
  check(walked > 1, `the stick held up for a second walks the player (${walked.toFixed(2)} m)`);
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
    const phoneScreen = ['--device', 'touch', '--screen', '1170x2532'];
    console.log(bot(o, base, profile, 'laser_bot.py', 1, 'phone-laser-won', phoneScreen));
    console.log(bot(o, base, profile, 'rocket_bot.py', 1, 'phone-rocket', phoneScreen));
    console.log(bot(o, base, profile, 'foot_bot.py', 8, 'phone-hunt', ['--mode', '1', ...phoneScreen]));
    walkWithTheStick(o, base, profile);

    // The progress and the name kept: a fresh page of the same browser finds level 2 open and
    // the name in the menu.
    relayScript(o, base, profile, [
      `until-log "scene 'MainMenu' loaded" within 10`, 'wait 0.5',
      `expect-text NameText "${NAME}"`, `screenshot ${o.out}/phone-name-kept.png`,
      'click PlayButton', 'wait 0.8',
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
      const board = await page.evaluate(() => document.body.innerText);
      const row = board.split('\n').find(line => line.includes(NAME));
      check(row && /[1-9]/.test(row.replace(NAME, '')),
            `the leaderboard page shows ${NAME} with a score:\n${board}`);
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
