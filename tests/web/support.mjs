// What the browser tests share: where the build and the records are, a
// Chromium with a touch screen on a profile of its own, the console watched
// for the game's trace, screenshots, and the check that nothing went wrong.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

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

// One browser on the profile in `dir` (its disk cache and service worker stay
// there between the browsers that use it).
export async function launchBrowser(viewport, scale, dir) {
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS,
    viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: false,
  });
  const page = context.pages()[0] || await context.newPage();
  const seen = watch(page);
  const cdp = await context.newCDPSession(page);
  return { context, page, seen, cdp, viewport };
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

export async function shoot(b, name, minBytes = 40000) {
  const file = path.join(outDir, name);
  await b.page.screenshot({ path: file });
  // A blank or black frame packs into a few kilobytes; a drawn screen does not.
  assert.ok(statSync(file).size > minBytes, `${name} looks empty (${statSync(file).size} bytes)`);
  return file;
}

export function assertNoErrors(b) {
  assert.deepEqual(b.seen.errors, [], 'errors on the console');
  // Every packaged file the screens asked for was there and usable.
  const broken = b.seen.trace.filter((l) => l.kind === 'log' && /^asset \S+: /.test(l.details)).map((l) => l.details);
  assert.deepEqual(broken, [], 'assets missing or broken in the package');
}
