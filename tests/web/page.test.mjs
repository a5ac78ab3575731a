// The page around the game: the game's own leave question answered there,
// the about page over the game (from the chooser, F1, the back gesture), the
// background hooks, leaving to the page before or to goodbye; and the page as
// an installable web app: the first download shown on the tap-to-play
// picture, the manifest's id, maskable icon and shortcut to the page for
// parents.
//
//   make test-web       (builds build/web first)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  assertNoErrors, freshProfile, hold, openBrowser, outDir, pause, sceneLines, server, shoot, swipe, tap, tapToPlay,
  waitTrace, watch, webDir,
} from './support.mjs';

// The door of the game's leave question.
const DOOR = [652, 384];

// A first visit: a profile of its own, with nothing cached.
const freshBrowser = (viewport, name) => openBrowser(viewport, 1, freshProfile(name));

test('a slow first visit fills the ring round the play button from the first paint, before any tap', async () => {
  const b = await freshBrowser({ width: 1024, height: 768 }, 'slow');
  try {
    // About 20 Mbit/s: the download takes a few seconds.
    await b.cdp.send('Network.enable');
    await b.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 2.5e6, uploadThroughput: 1e6 });
    // Every value the ring shows, noted as the page sets it.
    await b.page.addInitScript(() => {
      window.ringSeen = [];
      document.addEventListener('DOMContentLoaded', () => {
        const ring = document.getElementById('load-ring');
        if (!ring) return;  // not the game's page
        window.ringSeen.push(Number(ring.getAttribute('stroke-dashoffset')));
        new MutationObserver(() => window.ringSeen.push(Number(ring.getAttribute('stroke-dashoffset'))))
          .observe(ring, { attributes: true, attributeFilter: ['stroke-dashoffset'] });
      });
    });
    await b.page.goto(`http://127.0.0.1:${server.port}/`);
    await b.page.waitForSelector('#load-ring', { state: 'visible' });
    await b.page.waitForFunction(() => Number(document.getElementById('load-ring').getAttribute('stroke-dashoffset')) < 60,
      null, { timeout: 60000 });
    await shoot(b, 'web-tap-to-play-loading.png');
    await b.page.waitForFunction(() => document.getElementById('load-ring').classList.contains('ready'), null,
      { timeout: 60000 });
    await pause(500);  // the ring's change of colour, for the record
    await shoot(b, 'web-tap-to-play-ready.png');
    const seen = await b.page.evaluate(() => window.ringSeen);
    assert.equal(seen[0], 100, 'empty at the first paint');
    assert.equal(seen[seen.length - 1], 0, 'full once the game is in');
    const between = seen.filter((v) => v > 0 && v < 100);
    assert.ok(between.length >= 3, `it fills on the way (${seen.map((v) => v.toFixed(0)).join(' ')})`);
    for (let i = 1; i < seen.length; i++) assert.ok(seen[i] <= seen[i - 1], 'it never goes back');
    assert.ok(await b.page.locator('#start').isVisible(), 'still waiting for the tap');
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('the web app\'s manifest: an id, a maskable icon, a shortcut to the page for parents', async () => {
  const base = `http://127.0.0.1:${server.port}/`;
  const manifest = JSON.parse(readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(new URL(manifest.id, base).href, new URL(manifest.start_url, base).href, 'the id is the start page');
  const maskable = manifest.icons.filter((i) => i.purpose.split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  const png = readFileSync(path.join(webDir, maskable[0].src));
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, maskable[0].sizes);
  // Full bleed: the corners, which a round mask cuts away, are painted too.
  const b = await freshBrowser({ width: 600, height: 600 }, 'icon');
  try {
    await b.page.goto(base + maskable[0].src);
    const corners = await b.page.evaluate(async () => {
      const img = document.querySelector('img');
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const w = c.width - 1;
      return [[0, 0], [w, 0], [0, w], [w, w]].map(([x, y]) => g.getImageData(x, y, 1, 1).data[3]);
    });
    assert.deepEqual(corners, [255, 255, 255, 255], 'no transparent corners');
  } finally {
    await b.context.close();
  }
  const about = manifest.shortcuts.find((sc) => sc.url === 'about.html');
  assert.ok(about && existsSync(path.join(webDir, about.url)), 'a shortcut opens the page for parents');
});

test('the 2x pictures are fetched only where the screen has the pixels for them, a 2x first visit within 25 MB',
  async (t) => {
    for (const ratio of [1, 2]) {
      const b = await openBrowser({ width: 1024, height: 768 }, ratio, freshProfile(`ratio-${ratio}`));
      try {
        server.stats.reset();
        await b.page.goto(`http://127.0.0.1:${server.port}/`);
        await b.page.waitForFunction(() => document.getElementById('load-ring').classList.contains('ready'), null,
          { timeout: 60000 });
        // The offline copy complete, with the 2x pictures where they are used.
        await b.page.waitForFunction(async (want2x) => {
          const keys = await caches.keys();
          if (!keys.length) return false;
          const urls = (await (await caches.open(keys[0])).keys()).map((r) => r.url);
          return urls.length >= 13 && (!want2x || urls.some((u) => u.endsWith('/playroom-2x.data')));
        }, ratio === 2, { timeout: 30000 });
        const fetched2x = server.stats.requests.filter((r) => /-2x\.(js|data)$/.test(r.url) && r.bytes > 0);
        const mb = server.stats.bytes / 1048576;
        t.diagnostic(`first visit at pixel ratio ${ratio}: ${mb.toFixed(2)} MB in ${server.stats.requests.length} requests`);
        writeFileSync(path.join(outDir, `first-visit-ratio-${ratio}.txt`), `${server.stats.bytes}\n`);
        assert.equal(fetched2x.length, ratio === 2 ? 2 : 0, `ratio ${ratio}: ${fetched2x.map((r) => r.url)}`);
        assert.ok(mb <= 25, `ratio ${ratio}: ${mb.toFixed(2)} MB`);
        assertNoErrors(b);
      } finally {
        await b.context.close();
      }
    }
  });

test('the leave question is the game\'s own; the about page and goodbye are the page\'s', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await tapToPlay(b);
    await pause(300);
    // The back key on the title screen asks, in the game. A tap on the door
    // without holding it does not leave; Return, and Escape, say "keep playing".
    let from = b.seen.trace.length;
    for (const key of ['Enter', 'Escape']) {
      const asked = b.seen.trace.length;
      await b.page.keyboard.press('Escape');
      await waitTrace(b, 'host', 'FinishApp', { from: asked });
      await waitTrace(b, 'log', 'leave? asked', { from: asked });
      await pause(400);
      if (key === 'Enter') {
        await shoot(b, 'web-leave-question.png');
        await tap(b, ...DOOR);
        await pause(1500);
        assert.ok(!b.seen.trace.slice(asked).some((l) => l.details === 'leave? yes'), 'a tap on the door left');
      }
      await b.page.keyboard.press(key);
      await waitTrace(b, 'log', 'leave? no', { from: asked });
      await pause(300);
    }
    const asks = b.seen.trace.slice(from).filter((l) => l.kind === 'host').length;
    assert.equal(asks, 2, 'the question\'s keys are not the game\'s');

    // The activity chooser's last page opens the about page over the game.
    await tap(b, 332, 284);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    await pause(1200);
    for (let i = 0; i < 7; i++) {
      await swipe(b, 600, 400, 500, 400);
      await pause(450);
    }
    from = b.seen.trace.length;
    await tap(b, 512, 400);
    await waitTrace(b, 'host', 'moreApps', { from });
    await b.page.waitForSelector('#about', { state: 'visible' });
    await waitTrace(b, 'sound', 'pauseall', { from });  // covered: the background hook
    const frame = b.page.frameLocator('#about iframe');
    assert.equal(await frame.locator('h1').textContent(), 'Playroom');
    await shoot(b, 'web-about.png');
    // The browser's back gesture closes it again; the game is still there.
    await b.page.evaluate(() => history.back());
    await b.page.waitForSelector('#about', { state: 'hidden' });
    await waitTrace(b, 'sound', 'resumeall', { from });
    assert.equal(sceneLines(b, from).length, 0, 'no scene change');
    // F1, the help key, opens it too, from wherever the game is; Escape closes it.
    from = b.seen.trace.length;
    await b.page.keyboard.press('F1');
    await b.page.waitForSelector('#about', { state: 'visible' });
    await b.page.keyboard.press('Escape');
    await b.page.waitForSelector('#about', { state: 'hidden' });
    assert.equal(sceneLines(b, from).length, 0, 'F1 and its Escape are not the game\'s keys');

    // The page hidden (another app in front) and shown again: the background
    // and foreground hooks. Headless Chromium is never hidden by itself, so
    // the page's visibility is set as the browser would report it.
    const setHidden = (hidden) => b.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    from = b.seen.trace.length;
    await setHidden(true);
    await waitTrace(b, 'sound', 'pauseall', { from });
    await setHidden(false);
    await waitTrace(b, 'sound', 'resumeall', { from });

    // Back to the title, asked again, and left: back to the page before.
    from = b.seen.trace.length;
    await b.page.keyboard.press('Escape');
    await waitTrace(b, 'scene', /^Start_Screen /, { from });
    await pause(300);
    await b.page.keyboard.press('Escape');
    await waitTrace(b, 'log', 'leave? asked', { from });
    await pause(300);
    await hold(b, ...DOOR, 1400);
    await waitTrace(b, 'log', 'leave? yes', { from });
    await b.page.waitForURL('about:blank');
    assertNoErrors(b);

    // Opened in a tab of its own there is no page before: goodbye, and again.
    await b.page.setContent(`<a id="go" target="_blank" href="http://127.0.0.1:${server.port}/">Playroom</a>`);
    const [tab] = await Promise.all([b.context.waitForEvent('page'), b.page.click('#go')]);
    const own = { ...b, page: tab, cdp: await b.context.newCDPSession(tab), seen: watch(tab) };
    await tab.waitForSelector('#start', { state: 'visible' });
    await tap(own, 512, 384);
    await waitTrace(own, 'scene', 'Start_Screen cut', { timeout: 30000 });
    await pause(300);
    from = own.seen.trace.length;
    await tab.keyboard.press('Escape');
    await waitTrace(own, 'log', 'leave? asked', { from });
    await pause(300);
    await hold(own, ...DOOR, 1400);
    await tab.waitForSelector('#bye', { state: 'visible' });
    await shoot(own, 'web-goodbye.png', 15000);
    from = own.seen.trace.length;
    await tab.tap('#bye-again');
    await waitTrace(own, 'sound', 'resumeall', { from });
    assert.ok(await tab.locator('#bye').isHidden());
    assertNoErrors(own);
  } finally {
    await b.context.close();
  }
});
