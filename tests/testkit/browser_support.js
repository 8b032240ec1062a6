'use strict';
// What the browser tests share: their options, their verdicts, an orbit-backend on a free
// port, and Debian's chromium through playwright-core (skipped, exit 77, saying why, when
// either cannot run here).

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const SKIP = 77;

// `--name value` pairs of the command line; each of `needed` must be given.
function options(needed) {
  const values = { chromium: process.env.ORBIT_CHROMIUM || '/usr/bin/chromium' };
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) values[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of needed) {
    if (!values[name]) throw new Error(`--${name} is required`);
  }
  return values;
}

function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

function check(condition, what) {
  if (!condition) throw new Error(`failed: ${what}`);
}

function same(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  check(a === e, `${what}\n  expected ${e}\n  got      ${a}`);
}

// Starts orbit-backend over a database in `dir` on a free port with `extra` options, its log
// in dir/backend.log; resolves once it has printed its port line.
function startBackend(program, dir, extra) {
  const server = spawn(program, ['--db', path.join(dir, 'backend.db'), '--listen',
                                 '127.0.0.1:0', ...extra],
                       { stdio: ['ignore', 'pipe', fs.openSync(path.join(dir, 'backend.log'), 'w')] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('orbit-backend printed no port line')), 10000);
    server.on('exit', code => reject(new Error(`orbit-backend ended early (${code})`)));
    readline.createInterface({ input: server.stdout }).on('line', line => {
      const found = /^listening on (127\.0\.0\.1:\d+)$/.exec(line);
      if (!found) return;
      clearTimeout(timer);
      resolve({ server, base: `http://${found[1]}` });
    });
  });
}

// Sends SIGTERM; resolves with the exit status.
function stopBackend(server) {
  return new Promise(resolve => {
    if (server.exitCode !== null) return resolve(server.exitCode);
    server.removeAllListeners('exit');
    server.on('exit', code => resolve(code));
    server.kill('SIGTERM');
  });
}

// Headless chromium with its profile in `dir` and the switches `args` (by default no GPU; a
// page that draws asks for SwiftShader); skips the test when it or its driver is missing.
async function launchChromium(given, dir, args = ['--disable-gpu']) {
  if (!fs.existsSync(given.chromium)) skip(`no browser at ${given.chromium} (scripts/install-deps installs chromium)`);
  let chromium;
  try {
    ({ chromium } = require(path.resolve(given.modules, 'playwright-core')));
  } catch (error) {
    skip(`playwright-core is not installed in ${given.modules} (scripts/install-deps): ${error.message}`);
  }
  try {
    // As root chromium runs only without its sandbox; containers have a small /dev/shm.
    return await chromium.launch({
      executablePath: given.chromium,
      headless: true,
      args: ['--no-sandbox', '--disable-dev-shm-usage', ...args],
      env: { ...process.env, HOME: dir, XDG_CONFIG_HOME: dir, XDG_CACHE_HOME: dir },
    });
  } catch (error) {
    skip(`chromium cannot start here: ${error.message.split('\n')[0]}`);
  }
}

// Ends a test whose server `exitCode` came from stopBackend: it must be 0 (a sanitizer's report
// at exit shows only there); then `dir` goes and `done` is printed.
function passedIfStoppedCleanly(exitCode, dir, done) {
  check(exitCode === 0,
        `orbit-backend exited ${exitCode} after SIGTERM; its log: ${path.join(dir, 'backend.log')}`);
  fs.rmSync(dir, { recursive: true, force: true });
  console.log(done);
}

// The end of a test that threw: its reason, exit 1.
function failed(error) {
  console.error(error.stack || String(error));
  process.exit(1);
}

module.exports = { options, skip, check, same, startBackend, stopBackend, launchChromium,
                   passedIfStoppedCleanly, failed };
