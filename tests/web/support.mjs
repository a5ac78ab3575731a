// What the browser tests share: the web build served on 127.0.0.1, a
// Chromium with its own profile and a touch screen, the game's trace read
// from the console, touches in design units, screenshots, and the road from
// the tap-to-play picture into the game.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../platform/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(process.env.PLAYROOM_WEB_DIR || path.join(here, '..', '..', 'build', 'web'));
export const outDir = path.resolve(process.env.PLAYROOM_WEB_TEST_OUT || path.join(here, '..', '..', 'build', 'web-test'));

// Chromium as the machine has it: a setting, else the first on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try {
        if (statSync(p).isFile()) return p;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Without the background services Chromium would try the network at start.
const CHROMIUM_ARGS = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--no-first-run', '--disable-quic'];

export let server, profile;
const profiles = [];

// A browser profile of its own (a first visit: nothing cached), removed
// after the file's tests: each holds tens of megabytes of cache.
export function freshProfile(name) {
  const dir = mkdtempSync(path.join(tmpdir(), `playroom-${name}-`));
  profiles.push(dir);
  return dir;
}

before(async () => {
  assert.ok(existsSync(path.join(webDir, 'index.html')), `no web build in ${webDir}: run make web`);
  mkdirSync(outDir, { recursive: true });
  server = await startServer(webDir, 0);
  profile = freshProfile('web');
});

after(() => {
  if (server) server.server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
});

// The console of a page: every line, the game's trace lines parsed, errors.
export function watch(page) {
  const seen = { lines: [], trace: [], errors: [], t0: Date.now() };
  page.on('console', (m) => {
    const text = m.text();
    const at = Date.now() - seen.t0;
    seen.lines.push({ type: m.type(), text, at });
    if (m.type() === 'error') seen.errors.push(text);
    const t = /^(\d+\.\d{3}) (\S+) (.*)$/.exec(text);
    if (t) seen.trace.push({ t: Number(t[1]), kind: t[2], details: t[3], at });
  });
  page.on('pageerror', (e) => seen.errors.push('page error: ' + e.message));
  return seen;
}

// One browser with its own profile (a disk cache and a service worker that
// stay between the tests, as on a family's tablet).
export async function openBrowser(viewport, scale, dir = profile) {
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS,
    viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: false,
  });
  const page = context.pages()[0] || await context.newPage();
  const seen = watch(page);
  const cdp = await context.newCDPSession(page);
  return { context, page, seen, cdp, viewport };
}

// Waits for a trace line after index `from`; returns its index.
export async function waitTrace(b, kind, details, { from = 0, timeout = 15000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const i = b.seen.trace.findIndex((l, n) => n >= from && l.kind === kind &&
      (details instanceof RegExp ? details.test(l.details) : l.details === details));
    if (i >= 0) return i;
    if (Date.now() > end) {
      const tail = b.seen.trace.slice(-15).map((l) => `${l.t} ${l.kind} ${l.details}`).join('\n');
      throw new Error(`no trace line "${kind} ${details}" within ${timeout} ms; last lines:\n${tail}`);
    }
    await new Promise((r) => setTimeout(r, 25));
  }
}
export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Design units (1024 x 768, origin bottom left) to CSS pixels of the page:
// stretched onto the page it was launched on (b.launch, if it has changed
// since), and that shape scaled evenly and centred on the page as it is now.
export function css(b, x, y) {
  const l = b.launch || b.viewport, v = b.viewport;
  const s = Math.min(v.width / l.width, v.height / l.height);
  const w = l.width * s, h = l.height * s;
  return { x: (v.width - w) / 2 + (x * w) / 1024, y: (v.height - h) / 2 + ((768 - y) * h) / 768 };
}
export async function touches(b, type, points) {
  await b.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
// A finger down, a moment, up: as a child taps.
export async function tap(b, x, y) {
  const p = css(b, x, y);
  await touches(b, 'touchStart', [{ ...p, id: 1 }]);
  await pause(40);
  await touches(b, 'touchEnd', []);
}
// A finger held down for `ms` milliseconds, then lifted.
export async function hold(b, x, y, ms) {
  await touches(b, 'touchStart', [{ ...css(b, x, y), id: 1 }]);
  await pause(ms);
  await touches(b, 'touchEnd', []);
}
// A swipe in design units, in `steps` moves about a frame apart.
export async function swipe(b, x1, y1, x2, y2, steps = 10) {
  await touches(b, 'touchStart', [{ ...css(b, x1, y1), id: 1 }]);
  for (let i = 1; i <= steps; i++) {
    await pause(16);
    await touches(b, 'touchMove', [{ ...css(b, x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps), id: 1 }]);
  }
  await touches(b, 'touchEnd', []);
}
export async function shoot(b, name, minBytes = 40000) {
  const file = path.join(outDir, name);
  await b.page.screenshot({ path: file });
  // A blank or black frame packs into a few kilobytes; a drawn screen does not.
  assert.ok(statSync(file).size > minBytes, `${name} looks empty (${statSync(file).size} bytes)`);
  return file;
}
export function sceneLines(b, from = 0) {
  return b.seen.trace.slice(from).filter((l) => l.kind === 'scene').map((l) => l.details);
}
export function assertNoErrors(b) {
  assert.deepEqual(b.seen.errors, [], 'errors on the console');
  // Every packaged file the screens asked for was there and usable.
  const broken = b.seen.trace.filter((l) => l.kind === 'log' && /^asset \S+: /.test(l.details)).map((l) => l.details);
  assert.deepEqual(broken, [], 'assets missing or broken in the package');
}
// Loads the page and taps the picture; resolves on the title screen.
export async function tapToPlay(b) {
  b.seen.t0 = Date.now();
  await b.page.goto(`http://127.0.0.1:${server.port}/`);
  await b.page.waitForSelector('#start', { state: 'visible' });
  await tap(b, 512, 384);
  return waitTrace(b, 'scene', 'Start_Screen cut', { timeout: 30000 });
}

// From the title to a picture activity: the chooser's page, its picture chooser, picture 1.
export async function openPictureActivity(b, page, chooser, activity) {
  await pause(300);
  await tap(b, 332, 284);
  await waitTrace(b, 'scene', 'Level_Screen fade 0.7');
  await pause(1200);
  for (let i = 1; i < page; i++) {
    await swipe(b, 600, 400, 500, 400);
    await pause(450);
  }
  let from = b.seen.trace.length;
  await tap(b, 512, 400);
  await waitTrace(b, 'scene', `${chooser} fade 0.5`, { from, timeout: 8000 });
  await pause(1200);
  from = b.seen.trace.length;
  await tap(b, 512, 400);  // picture 1
  await waitTrace(b, 'scene', `${activity} fade 0.5`, { from });
}
