// The web build in headless Chromium with a touch screen: the first visit
// (tap to play, the typical road to an instrument by touch, playing it, the
// back key and the browser's back gesture, each file downloaded once), a wide
// screen, a second visit without a network, the colouring page's picture
// saved and its painting kept across a page load, the tablet held in
// portrait, and the magic drawing. The game's trace comes on the console; a
// test reads it there.
//
//   make test-web       (builds build/web first)
//   PLAYROOM_WEB_DIR=... CHROMIUM=... node --test web.test.mjs shapes.test.mjs page.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  assertNoErrors, css, freshProfile, openBrowser, openPictureActivity, outDir, pause, server, shoot, swipe, tap,
  tapToPlay, touches, waitTrace, webDir,
} from './support.mjs';

test('first visit: tap to play, the typical road to the piano by touch, and playing it', async (t) => {
  server.stats.reset();
  const b = await openBrowser({ width: 1024, height: 768 }, 2);
  try {
    b.seen.t0 = Date.now();
    await b.page.goto(`http://127.0.0.1:${server.port}/`);
    await b.page.waitForSelector('#start', { state: 'visible' });
    await shoot(b, 'web-tap-to-play.png');
    const tapAt = Date.now() - b.seen.t0;
    await tap(b, 512, 384);

    // Launch as on a device: the loading screen, the title 2.5 s later.
    const title = await waitTrace(b, 'scene', 'Start_Screen cut', { timeout: 30000 });
    const titleAt = b.seen.trace[title].at;
    assert.ok(b.seen.trace.some((l) => l.kind === 'log' && l.details === 'main'), 'the native entry logs "main"');
    assert.ok(b.seen.trace.some((l) => l.kind === 'log' && l.details === '2048.000000 , 1536.000000'),
      'the frame size is the canvas in device pixels');
    assert.ok(await b.page.locator('#start').isHidden(), 'the tap-to-play picture is gone');
    await pause(400);
    await shoot(b, 'web-title.png');

    // 1. The play button; the activity chooser fades in.
    let from = b.seen.trace.length;
    await tap(b, 332, 284);
    await waitTrace(b, 'log', 'Vec2(332.00,284.00)', { from });
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    await pause(1200);
    // 2. Six swipes to page 7, the instruments; each page turn clicks.
    from = b.seen.trace.length;
    for (let i = 0; i < 6; i++) {
      await swipe(b, 600, 400, 500, 400);
      await pause(500);
    }
    const clicks = b.seen.trace.slice(from).filter((l) => l.kind === 'sound' && /^play Button_Clik\.mp3/.test(l.details));
    assert.equal(clicks.length, 6, 'six page turns');
    // 3.-4. The thumbnail in the middle, the loading screen, the instrument chooser.
    from = b.seen.trace.length;
    await tap(b, 512, 400);
    await waitTrace(b, 'log', 'Press Thumb', { from });
    await waitTrace(b, 'scene', 'Splash_Screen fade 0.5', { from });
    await waitTrace(b, 'scene', 'Music_Level fade 0.5', { from, timeout: 8000 });
    await pause(1200);
    // 5. One swipe to the piano, a tap: no advertisement, then the piano.
    await swipe(b, 600, 400, 500, 400);
    await pause(500);
    from = b.seen.trace.length;
    await tap(b, 512, 400);
    const ad = await waitTrace(b, 'host', 'showFullAd', { from });
    const piano = await waitTrace(b, 'scene', 'Make_Piano fade 0.5', { from });
    assert.ok(ad < piano, 'the host is asked first and the scene changes at once');
    assert.ok(await b.page.locator('.cover:not([hidden])').count() === 0, 'no advertisement or cover shows');
    await pause(1200);

    // Playing: one key, then two fingers at once on two others.
    from = b.seen.trace.length;
    await tap(b, 213, 270);
    await waitTrace(b, 'sound', /^play Piano_1\.mp3 #\d+$/, { from });
    await pause(60);
    const heard = await b.page.evaluate(() => {
      const a = PlayroomPage.audio;
      const v = [...a.voices.values()][0];
      // How loud the playing voice's decoded sound is (RMS of its first channel).
      let rms = 0;
      if (v) {
        const d = v.src.buffer.getChannelData(0);
        for (let i = 0; i < d.length; i++) rms += d[i] * d[i];
        rms = Math.sqrt(rms / d.length);
      }
      return { state: a.ctx.state, voices: a.voices.size, rms, seconds: v ? v.src.buffer.duration : 0 };
    });
    assert.equal(heard.state, 'running', 'the first tap started the audio');
    assert.ok(heard.voices >= 1, 'the note plays through Web Audio');
    assert.ok(heard.seconds > 0.2 && heard.rms > 0.01, `the browser decoded a real note (${JSON.stringify(heard)})`);
    t.diagnostic(`piano note: ${heard.seconds.toFixed(2)} s decoded, RMS ${heard.rms.toFixed(3)}`);
    await shoot(b, 'web-piano.png');
    from = b.seen.trace.length;
    await touches(b, 'touchStart', [{ ...css(b, 463, 270), id: 1 }]);
    await touches(b, 'touchStart', [{ ...css(b, 463, 270), id: 1 }, { ...css(b, 713, 270), id: 2 }]);
    await pause(50);
    await touches(b, 'touchEnd', []);
    await waitTrace(b, 'sound', /^play Piano_3\.mp3/, { from });
    await waitTrace(b, 'sound', /^play Piano_5\.mp3/, { from });

    // The back key (Escape) back to the instrument chooser; the browser's
    // back gesture from there to the activity chooser.
    from = b.seen.trace.length;
    await b.page.keyboard.press('Escape');
    await waitTrace(b, 'scene', /^Music_Level /, { from });
    await pause(800);
    from = b.seen.trace.length;
    await b.page.evaluate(() => history.back());
    await waitTrace(b, 'scene', /^Level_Screen /, { from });
    assert.equal(new URL(b.page.url()).pathname, '/', 'still on the game page');

    assertNoErrors(b);

    // What the first visit cost: everything the offline copy keeps is in.
    await b.page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.ready;
      const keys = await caches.keys();
      if (!reg.active || !keys.length) return false;
      const cache = await caches.open(keys[0]);
      return (await cache.keys()).length >= 13;
    }, null, { timeout: 30000 });
    // Every file came down once (the offline copy revalidates, it does not
    // download again), the font among them, which the packed assets leave out.
    const downloads = {};
    for (const r of server.stats.requests.filter((q) => q.status === 200)) {
      const file = r.url.split('?')[0];
      downloads[file] = (downloads[file] || 0) + 1;
    }
    assert.deepEqual(Object.entries(downloads).filter(([, n]) => n > 1), [], 'files downloaded twice');
    assert.equal(downloads['/MyFont_1.TTF'], 1, 'the font is fetched once');
    assert.ok(!readFileSync(path.join(webDir, 'assets.js'), 'latin1').includes('MyFont_1'), 'the font is not packed');
    const byKind = {};
    for (const r of server.stats.requests) {
      const ext = path.extname(r.url.split('?')[0]) || '.html';
      byKind[ext] = (byKind[ext] || 0) + r.bytes;
    }
    const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
    const ready = b.seen.lines.find((l) => /^web: ready to play/.test(l.text));
    const report = [
      `first visit: ${mb(server.stats.bytes)} in ${server.stats.requests.length} requests ` +
        `(wasm ${mb(byKind['.wasm'] || 0)}, js ${mb(byKind['.js'] || 0)}, assets ${mb(byKind['.data'] || 0)}, ` +
        `other ${mb(server.stats.bytes - (byKind['.wasm'] || 0) - (byKind['.js'] || 0) - (byKind['.data'] || 0))})`,
      `page opened to ready to play: ${ready ? ready.text.replace(/^web: /, '') : '?'}`,
      `page opened to tap: ${tapAt} ms; tap to title screen: ${titleAt - tapAt} ms (2.5 s of it the loading screen's wait)`,
    ];
    for (const line of report) t.diagnostic(line);
    writeFileSync(path.join(outDir, 'measurements.txt'), report.join('\n') + '\n');
  } finally {
    await b.context.close();
  }
});

test('a wide screen: exact fit across the page and the wide-screen rule as on a device', async () => {
  const b = await openBrowser({ width: 1280, height: 720 }, 1, freshProfile('wide'));
  try {
    await tapToPlay(b);
    assert.ok(b.seen.trace.some((l) => l.kind === 'log' && l.details === '1280.000000 , 720.000000'));
    await pause(400);
    await shoot(b, 'web-title-wide.png');
    // The title's layer is squeezed to 0.75 about the middle: the play
    // button at design x 332 is now at 512 + (332 - 512) * 0.75 = 377.
    const from = b.seen.trace.length;
    await tap(b, 377, 284);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('a second visit without a network starts from the offline copy', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await b.context.setOffline(true);
    const before = server.stats.requests.length;
    await tapToPlay(b);
    assert.equal(server.stats.requests.length, before, 'nothing was fetched');
    assert.ok(await b.page.evaluate(() => !!navigator.serviceWorker.controller), 'the page came from the service worker');
    const from = b.seen.trace.length;
    await tap(b, 332, 284);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('the colouring page: its picture downloaded when saved and when shared without a share sheet, its painting kept '
  + 'across a page load', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await tapToPlay(b);
    await openPictureActivity(b, 5, 'Color_Level', 'Draw_Page');
    await pause(1200);
    // The first pencil and a stroke of paint, so the picture is the child's.
    await tap(b, 979, 630);
    await pause(300);
    await swipe(b, 300, 300, 700, 500, 20);
    await pause(200);
    await shoot(b, 'web-colouring.png');

    // The side buttons at x 60, from the top: home, clear, share, eraser, save.
    const pressFor = async (y, method) => {
      const start = b.seen.trace.length;
      const [download] = await Promise.all([b.page.waitForEvent('download', { timeout: 10000 }), tap(b, 60, y)]);
      await waitTrace(b, 'host', method, { from: start });
      const file = path.join(outDir, download.suggestedFilename());
      await download.saveAs(file);
      return { name: download.suggestedFilename(), bytes: readFileSync(file) };
    };
    for (const [y, method] of [[170, 'SaveImageToAlbum'], [390, 'ShowShareDailog']]) {
      const { name, bytes } = await pressFor(y, method);
      assert.match(name, /^Playroom drawing \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/, method);
      assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', `${method}: a PNG`);
      // The snapshot is window-sized: IHDR holds width and height.
      assert.equal(bytes.readUInt32BE(16), 1024, `${method}: width`);
      assert.equal(bytes.readUInt32BE(20), 768, `${method}: height`);
      assert.ok(bytes.length > 5000, `${method}: a picture, not an empty image`);
    }
    // Home keeps the painting in the browser's storage: the page opened
    // again (a restart) finds it, and the picture shows it again.
    const from = b.seen.trace.length;
    await tap(b, 60, 610);
    await waitTrace(b, 'scene', 'Color_Level fade 0.7', { from });
    await pause(1000);
    assertNoErrors(b);
    b.seen.trace.length = 0;
    await tapToPlay(b);
    await openPictureActivity(b, 5, 'Color_Level', 'Draw_Page');
    const kept = await b.page.evaluate(() => {
      try { return Module.FS.stat('/data/Painting_1.png').size; } catch (e) { return 0; }
    });
    assert.ok(kept > 1000, `the painting is kept across page loads (${kept} bytes)`);
    await pause(1200);
    await shoot(b, 'web-colouring-reopened.png');
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('held in portrait the game waits, and goes on when the tablet is turned', async () => {
  const b = await openBrowser({ width: 768, height: 1024 }, 1, freshProfile('turn'));
  try {
    await b.page.goto(`http://127.0.0.1:${server.port}/`);
    await b.page.waitForSelector('#start', { state: 'visible' });
    await tap(b, 512, 384);
    await b.page.waitForSelector('#turn', { state: 'visible' });
    await pause(800);
    assert.equal(b.seen.trace.length, 0, 'not launched in portrait: the screens are laid out for landscape');
    await shoot(b, 'web-turn.png', 10000);
    b.viewport = { width: 1024, height: 768 };
    await b.page.setViewportSize(b.viewport);
    await waitTrace(b, 'scene', 'Splash_Screen cut');
    assert.ok(b.seen.trace.some((l) => l.kind === 'log' && l.details === '1024.000000 , 768.000000'));
    assert.ok(await b.page.locator('#turn').isHidden());
    await waitTrace(b, 'scene', 'Start_Screen cut');
    // Turned back mid-game: the picture again, the game in the background.
    let from = b.seen.trace.length;
    await b.page.setViewportSize({ width: 768, height: 1024 });
    await b.page.waitForSelector('#turn', { state: 'visible' });
    await waitTrace(b, 'sound', 'pauseall', { from });
    from = b.seen.trace.length;
    await b.page.setViewportSize(b.viewport);
    await waitTrace(b, 'sound', 'resumeall', { from });
    // The canvas follows: a tap at the play button still finds it.
    from = b.seen.trace.length;
    await tap(b, 332, 284);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7', { from });
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

test('the magic drawing rubs away with sparkles from the page\'s own particle reader', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await tapToPlay(b);
    await openPictureActivity(b, 3, 'Magic_Level', 'Magic_Draw');
    await pause(1200);
    // Rubbing back and forth, the sparkles still in the air for the picture.
    await touches(b, 'touchStart', [{ ...css(b, 250, 250), id: 1 }]);
    for (let i = 1; i <= 40; i++) {
      await pause(16);
      await touches(b, 'touchMove', [{ ...css(b, 250 + 12 * i, 250 + 6 * (i % 10)), id: 1 }]);
    }
    await shoot(b, 'web-magic.png');
    await touches(b, 'touchEnd', []);
    assertNoErrors(b);
  } finally {
    await b.context.close();
  }
});

// Every draw and clear the page's WebGL context makes, and the animation
// frames that had any, counted from the page's own side.
const COUNT_GL_DRAWS = () => {
  window.playroomGlCalls = 0;
  window.playroomGlFrames = 0;
  let seen = 0;
  for (const name of ['drawElements', 'drawArrays', 'clear']) {
    const real = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      window.playroomGlCalls++;
      return real.apply(this, args);
    };
  }
  const tick = () => {
    if (window.playroomGlCalls !== seen) window.playroomGlFrames++;
    seen = window.playroomGlCalls;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

test('a page at rest draws nothing: the chooser and the colouring page for 3 s; the title is paced', async () => {
  const b = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await b.page.addInitScript(COUNT_GL_DRAWS);
    await tapToPlay(b);
    const callsOver = async (ms) => {
      const before = await b.page.evaluate(() => window.playroomGlCalls);
      await pause(ms);
      return (await b.page.evaluate(() => window.playroomGlCalls)) - before;
    };
    assert.ok(await callsOver(500) > 0, 'the title moves: its frames are drawn');
    // Its motion is slow and decorative: drawn about 20 times a second, not at every animation frame.
    const framesBefore = await b.page.evaluate(() => window.playroomGlFrames);
    await pause(2000);
    const titleFrames = (await b.page.evaluate(() => window.playroomGlFrames)) - framesBefore;
    assert.ok(titleFrames > 0 && titleFrames <= 50, `the title drew ${titleFrames} frames in 2 s`);
    await tap(b, 332, 284);
    await waitTrace(b, 'scene', 'Level_Screen fade 0.7');
    await pause(1500);
    assert.equal(await callsOver(3000), 0, 'the chooser at rest');
    // Still drawn when something changes: a swipe turns the chooser's page.
    const from = b.seen.trace.length;
    const swiped = callsOver(800);
    await swipe(b, 600, 400, 500, 400);
    assert.ok(await swiped > 0, 'a swipe is drawn');
    await pause(450);
    await tap(b, 512, 400);
    await waitTrace(b, 'scene', /^\S+ fade 0.5$/, { from });
  } finally {
    await b.context.close();
  }
  const c = await openBrowser({ width: 1024, height: 768 }, 1);
  try {
    await c.page.addInitScript(COUNT_GL_DRAWS);
    await tapToPlay(c);
    await openPictureActivity(c, 5, 'Color_Level', 'Draw_Page');
    await pause(1500);
    const before = await c.page.evaluate(() => window.playroomGlCalls);
    await pause(3000);
    assert.equal(await c.page.evaluate(() => window.playroomGlCalls) - before, 0, 'the colouring page at rest');
    // A stroke is drawn, and only where it went: the picture after it is whole.
    await tap(c, 979, 630);
    await pause(300);
    await swipe(c, 300, 300, 700, 500, 20);
    await pause(300);
    await shoot(c, 'web-colouring-damaged.png');
    assertNoErrors(c);
  } finally {
    await c.context.close();
  }
});
