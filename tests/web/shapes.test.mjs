// The web build on screens of every shape: the tap-to-play and turn-the-
// tablet pictures whole on any of them, and a page resized after the launch
// showing the game in its launch proportions, scaled evenly, where taps
// still land.
//
//   make test-web       (builds build/web first)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  assertNoErrors, css, freshProfile, openBrowser, pause, server, shoot, tap, tapToPlay, touches, waitTrace,
} from './support.mjs';

// The title's play button in a screenshot (1 CSS pixel a pixel): from the
// middle of its picture at (x, y) outwards to its face's dark outline in
// each direction (the second one: the play sign's outline comes first).
async function measureButton(b, file, x, y) {
  const png = readFileSync(file).toString('base64');
  return b.page.evaluate(async ({ png, x, y }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const dark = (px, py) => { const i = (py * c.width + px) * 4; return d[i] < 90 && d[i + 1] < 90 && d[i + 2] < 130; };
    const edge = (dx, dy) => {
      let runs = 0, inDark = false;
      for (let px = Math.round(x), py = Math.round(y), i = 0; i < 600; i++, px += dx, py += dy) {
        if (px < 0 || py < 0 || px >= c.width || py >= c.height) return NaN;
        const k = dark(px, py);
        if (k && !inDark && ++runs === 2) return dx ? px : py;
        inDark = k;
      }
      return NaN;
    };
    const l = edge(-1, 0), r = edge(1, 0), t = edge(0, -1), bottom = edge(0, 1);
    return { cx: (l + r) / 2, cy: (t + bottom) / 2, w: r - l, h: bottom - t };
  }, { png, x, y });
}

test('a browser window resized after the launch keeps the picture\'s proportions, and a tap still lands', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1, freshProfile('resize'));
  try {
    await tapToPlay(b);
    await pause(400);
    b.launch = b.viewport;
    const round = async (name) => {
      const at = css(b, 332, 284);
      const m = await measureButton(b, await shoot(b, name), at.x, at.y);
      assert.ok(m.h > 60, `${name}: the play button is where the picture puts it (${JSON.stringify(m)})`);
      assert.ok(Math.abs(m.w / m.h - 1) < 0.05, `${name}: the play button is round (${m.w} x ${m.h})`);
      return m;
    };
    const before = await round('web-resize-launch.png');
    // Wide and low, then a 16:10 tablet's shape: never stretched.
    for (const [w, h] of [[1200, 500], [1280, 800]]) {
      const from = b.seen.trace.length;
      b.viewport = { width: w, height: h };
      await b.page.setViewportSize(b.viewport);
      await waitTrace(b, 'log', `web: canvas resized to ${w}x${h} pixels`, { from });
      await pause(400);
      const m = await round(`web-resize-${w}x${h}.png`);
      const s = Math.min(w / 1024, h / 768);
      assert.ok(Math.abs(m.w - before.w * s) < 3, `scaled evenly with the page: ${m.w} against ${before.w} x ${s}`);
    }
    b.viewport = { width: 1200, height: 500 };
    await b.page.setViewportSize(b.viewport);
    await pause(400);
    const at = css(b, 332, 284);
    const m = await measureButton(b, await shoot(b, 'web-resize-1200x500-again.png'), at.x, at.y);
    // A tap where the button is drawn opens the chooser; the game heard a point of the button's
    // face (whose middle is a little above the picture's, which holds the shadow below).
    const from = b.seen.trace.length;
    await touches(b, 'touchStart', [{ x: m.cx, y: m.cy, id: 1 }]);
    await pause(40);
    await touches(b, 'touchEnd', []);
    const up = await waitTrace(b, 'log', /^Vec2\(/, { from });
    const [, tx, ty] = /^Vec2\(([-\d.]+),([-\d.]+)\)$/.exec(b.seen.trace[up].details).map(Number);
    assert.ok(Math.abs(tx - 332) < 10 && Math.abs(ty - 284) < 10, `the tap landed at ${tx},${ty}`);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('the tap-to-play and turn-the-tablet pictures fit every screen shape without cutting the title off', async () => {
  const shapes = [[844, 390], [1024, 768], [1280, 800], [1080, 500], [390, 844], [768, 1024], [320, 568]];
  const b = await openBrowser({ width: shapes[0][0], height: shapes[0][1] }, 1, freshProfile('shapes'));
  try {
    await b.page.goto(`http://127.0.0.1:${server.port}/`);
    await b.page.waitForSelector('#start', { state: 'visible' });
    const inside = async (selector, what) => {
      const r = await b.page.locator(selector).first().boundingBox();
      const v = b.viewport;
      assert.ok(r && r.x >= -1 && r.y >= -1 && r.x + r.width <= v.width + 1 && r.y + r.height <= v.height + 1,
        `${what} at ${v.width}x${v.height}: ${JSON.stringify(r)}`);
    };
    for (const [width, height] of shapes) {
      b.viewport = { width, height };
      await b.page.setViewportSize(b.viewport);
      await pause(100);
      await inside('#start text', 'the title');
      await inside('#start #play circle', 'the play button');
      await shoot(b, `web-tap-to-play-${width}x${height}.png`, 10000);
    }
    // Held in portrait after the tap: the turn picture and its words, whole, on any portrait screen.
    b.viewport = { width: 390, height: 844 };
    await b.page.setViewportSize(b.viewport);
    await tap(b, 512, 384);
    await b.page.waitForSelector('#turn', { state: 'visible' });
    for (const [width, height] of [[390, 844], [320, 568], [768, 1024], [600, 640], [300, 310]]) {
      b.viewport = { width, height };
      await b.page.setViewportSize(b.viewport);
      await pause(100);
      await inside('#turn svg', 'the tablet');
      await inside('#turn p', 'the words');
      await shoot(b, `web-turn-${width}x${height}.png`, 5000);
    }
  } finally {
    await b.context.close();
  }
});
