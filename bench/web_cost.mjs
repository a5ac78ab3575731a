// What the web build costs in use in headless Chromium with software WebGL,
// for one or more builds side by side in one run (each label=dir, or a dir):
//   - whole-browser CPU (every Chromium process: browser, GPU, page) over
//     10 s on the title, the chooser at rest and the colouring page at rest,
//     with the frames the page drew in that time (animation frames with a
//     WebGL draw or clear in them);
//   - touch -> sound start: from the touch event's time stamp to the call
//     that starts the sound, over 20 taps on the title's heroine, with the
//     audio context's own output latency beside it.
// Results on stdout and in OUT/results.txt.
//
//   node bench/web_cost.mjs OUT [label=]WEB_DIR ...
import { createRequire } from 'node:module';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import('../platform/web/serve.mjs');

const [out, ...builds] = process.argv.slice(2);
if (!out || !builds.length) {
  console.error('usage: node bench/web_cost.mjs OUT [label=]WEB_DIR ...');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const ARGS = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
const TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// CPU seconds of every process below this one (the browser and its children).
function browserCpuSeconds() {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(f[1]));
    ticks.set(Number(name), Number(f[11]) + Number(f[12]));
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) { sum += t; break; }
    }
  }
  return sum / TICKS;
}

// In the page: draws per animation frame, and when each touch came and each sound started.
const INSTRUMENT = () => {
  window.benchFrames = 0;
  let drewThisFrame = false;
  for (const name of ['drawElements', 'drawArrays', 'clear']) {
    const real = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      drewThisFrame = true;
      return real.apply(this, args);
    };
  }
  const tick = () => {
    if (drewThisFrame) window.benchFrames++;
    drewThisFrame = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  window.benchTouches = [];
  window.benchStarts = [];
  window.addEventListener('touchstart', (e) => window.benchTouches.push(e.timeStamp), { capture: true });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    // The unlocking one-sample silence is not a sound the child hears.
    if (this.buffer && this.buffer.length > 1) window.benchStarts.push(performance.now());
    return start.apply(this, args);
  };
};

function css(viewport, x, y) {  // design units to CSS pixels, the page at its launch shape
  return { x: (x * viewport.width) / 1024, y: ((768 - y) * viewport.height) / 768 };
}

async function measure(label, dir) {
  const server = await startServer(path.resolve(dir), 0);
  const profile = mkdtempSync(path.join(tmpdir(), 'playroom-webcost-'));
  const viewport = { width: 1024, height: 768 };
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: ARGS,
    viewport, deviceScaleFactor: 1, hasTouch: true,
  });
  const rows = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.addInitScript(INSTRUMENT);
    const cdp = await context.newCDPSession(page);
    const trace = [];
    page.on('console', (m) => trace.push(m.text()));
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ ...css(viewport, p[0], p[1]), id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
    const tap = async (x, y) => { await touch('touchStart', [x, y]); await pause(40); await touch('touchEnd'); };
    const waitFor = async (re, ms = 30000) => {
      const end = Date.now() + ms;
      while (!trace.some((l) => re.test(l))) {
        if (Date.now() > end) throw new Error(`${label}: no line ${re} in ${ms} ms`);
        await pause(25);
      }
    };
    const cost = async (what) => {
      const f0 = await page.evaluate(() => window.benchFrames);
      const c0 = browserCpuSeconds(), t0 = performance.now();
      await pause(10000);
      const c1 = browserCpuSeconds(), t1 = performance.now();
      const frames = (await page.evaluate(() => window.benchFrames)) - f0;
      const s = (t1 - t0) / 1000;
      rows.push([label, what, `${((100 * (c1 - c0)) / s).toFixed(1)} % CPU, ${(frames / s).toFixed(1)} frames/s drawn`]);
    };

    await page.goto(`http://127.0.0.1:${server.port}/`);
    await page.waitForSelector('#start', { state: 'visible' });
    await tap(512, 384);
    await waitFor(/ scene Start_Screen cut$/);
    await pause(3000);  // past the first sounds' decoding
    await cost('title, 10 s');

    const lat = [];
    for (let i = 0; i < 20; i++) {
      const n = await page.evaluate(() => window.benchStarts.length);
      await tap(782, 484);
      await pause(450);
      const r = await page.evaluate((n) => ({ touch: window.benchTouches.at(-1), start: window.benchStarts[n] }), n);
      if (r.start !== undefined && r.touch !== undefined) lat.push(r.start - r.touch);
    }
    const out = await page.evaluate(() => {
      const c = window.PlayroomPage && window.PlayroomPage.audio && window.PlayroomPage.audio.ctx;
      return c ? { base: c.baseLatency || 0, output: c.outputLatency || 0 } : null;
    });
    lat.sort((a, b) => a - b);
    const ctxMs = out ? ` (the context adds ${(1000 * out.base).toFixed(1)} ms base + ${(1000 * out.output).toFixed(1)} ms output)` : '';
    rows.push([label, 'touch -> sound start on the title',
      lat.length ? `median ${lat[lat.length >> 1].toFixed(1)} ms, max ${lat.at(-1).toFixed(1)} ms, ${lat.length} of 20 heard${ctxMs}`
        : 'no tap was heard']);

    await tap(332, 284);
    await waitFor(/ scene Level_Screen fade 0.7$/);
    await pause(2000);
    await cost('chooser at rest, 10 s');
    for (let i = 1; i < 5; i++) {
      await touch('touchStart', [600, 400]);
      for (let k = 1; k <= 10; k++) { await pause(16); await touch('touchMove', [600 - 10 * k, 400]); }
      await touch('touchEnd');
      await pause(450);
    }
    await tap(512, 400);
    await waitFor(/ scene Color_Level fade 0.5$/, 8000);
    await pause(1200);
    await tap(512, 400);
    await waitFor(/ scene Draw_Page fade 0.5$/, 8000);
    await pause(2000);
    await cost('colouring page at rest, 10 s');
  } finally {
    await context.close();
    server.server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  return rows;
}

const all = [];
for (const arg of builds) {
  const eq = arg.indexOf('=');
  const [label, dir] = eq > 0 ? [arg.slice(0, eq), arg.slice(eq + 1)] : [path.basename(path.resolve(arg, '..')), arg];
  all.push(...await measure(label, dir));
}
const text = all.map((r) => r.join(' | ')).join('\n') + '\n';
writeFileSync(path.join(out, 'results.txt'), text);
process.stdout.write(text);
