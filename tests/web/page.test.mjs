// The page around the game as an installable web app: the first download
// shown on the tap-to-play picture, and the manifest's id, maskable icon and
// shortcut to the page for parents.
//
//   make test-web       (builds build/web first)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer } from '../../platform/web/serve.mjs';
import { webDir, outDir, openBrowser, pause, shoot, assertNoErrors } from './support.mjs';

let server;

before(async () => {
  assert.ok(existsSync(path.join(webDir, 'index.html')), `no web build in ${webDir}: run make web`);
  mkdirSync(outDir, { recursive: true });
  server = await startServer(webDir, 0);
});

after(() => {
  if (server) server.server.close();
});

// A first visit: a profile of its own, with nothing cached.
const freshBrowser = (viewport, name) => openBrowser(viewport, 1, mkdtempSync(path.join(tmpdir(), `playroom-${name}-`)));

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
      const b = await openBrowser({ width: 1024, height: 768 }, ratio,
        mkdtempSync(path.join(tmpdir(), `playroom-ratio-${ratio}-`)));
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
