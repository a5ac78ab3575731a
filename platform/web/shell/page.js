// The page around the game: the tap-to-play picture, Web Audio, the
// goodbye card, the about page, downloads and sharing, landscape, the back
// gesture and the offline copy. The game (playroom.js) calls PlayroomPage.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  // Why the game is away (the same numbers as WebInput::Away).
  const AWAY_PORTRAIT = 2, AWAY_LEFT = 4, AWAY_COVERED = 8;

  let runtimeReady = false;  // the .wasm and the packaged assets are in
  let picturesAt2x = false;  // the 2x pictures' package is loaded too
  let tapped = false;        // the child asked to play
  let launching = false;
  let running = false;       // main() has launched the game
  let aboutOpen = false;
  let failed = false;
  let leavingByHistory = false;  // on our way out through the browser's history

  function gameLog(text) {
    if (running) Module.ccall('playroom_log', null, ['string'], [text]);
    else console.log(text);
  }
  function setAway(reason, on) {
    if (running) Module._playroom_set_away(reason, on ? 1 : 0);
  }
  const isPortrait = () => window.innerHeight > window.innerWidth;

  // ---- sound -------------------------------------------------------------
  const audio = {
    ctx: null,
    buffers: new Map(),  // path -> AudioBuffer
    states: new Map(),   // path -> 1 decoding, 2 ready, -1 failed
    queue: [],
    active: 0,
    voices: new Map(),   // id -> { src, gain }
    decodedBytes: 0,
    preloading: false,

    // Browsers start audio only inside a gesture: called from the first tap.
    unlock() {
      if (!this.ctx) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        this.ctx = new Ctx({ latencyHint: 'interactive' });
      }
      if (this.ctx.state !== 'running') this.ctx.resume().catch(() => {});
      // One silent sample: some browsers open the output only when something plays.
      const src = this.ctx.createBufferSource();
      src.buffer = this.ctx.createBuffer(1, 1, this.ctx.sampleRate);
      src.connect(this.ctx.destination);
      src.start(0);
    },
    state(path) { return this.states.get(path) || 0; },
    duration(path) { const b = this.buffers.get(path); return b ? b.duration : 0; },
    now() { return this.ctx ? this.ctx.currentTime : 0; },

    // A sound the game wants goes before the ones decoded ahead of time.
    decode(path, ahead) {
      const s = this.states.get(path);
      if (s === 2 || s === -1) return;
      const queued = this.queue.indexOf(path);
      if (s === 1 && queued < 0) return;  // being decoded now
      if (queued >= 0) this.queue.splice(queued, 1);
      this.states.set(path, 1);
      if (ahead) this.queue.push(path); else this.queue.unshift(path);
      this.pump();
    },
    pump() {
      while (this.ctx && this.active < 3 && this.queue.length) {
        const path = this.queue.shift();
        this.active++;
        this.decodeNow(path, () => {
          this.active--;
          this.pump();
          if (this.preloading && !this.active && !this.queue.length) this.preloadDone();
        });
      }
    },
    decodeNow(path, done) {
      let once = false;
      const finish = (buffer) => {
        if (once) return;
        once = true;
        if (buffer) {
          this.buffers.set(path, buffer);
          this.decodedBytes += buffer.length * buffer.numberOfChannels * 4;
          this.states.set(path, 2);
        } else {
          this.states.set(path, -1);
        }
        done();
      };
      let bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        finish(null);
        return;
      }
      const data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      try {
        const p = this.ctx.decodeAudioData(data, (b) => finish(b), () => finish(null));
        if (p && p.catch) p.catch(() => finish(null));
      } catch (e) {
        finish(null);
      }
    },
    // Every sound decoded ahead, so that a tap plays at once.
    preloadAll() {
      let names = [];
      try { names = Module.FS.readdir('/assets').filter((n) => /\.mp3$/i.test(n)).sort(); } catch (e) { return; }
      this.preloading = true;
      this.preloadStart = performance.now();
      this.preloadCount = names.length;
      for (const n of names) this.decode('/assets/' + n, true);
      if (!this.active && !this.queue.length) this.preloadDone();
    },
    preloadDone() {
      this.preloading = false;
      let ready = 0;
      for (const s of this.states.values()) if (s === 2) ready++;
      gameLog(`web: ${ready} of ${this.preloadCount} sounds decoded (${(this.decodedBytes / 1048576).toFixed(1)} MB) in ` +
              `${Math.round(performance.now() - this.preloadStart)} ms`);
    },
    start(id, path, offset) {
      const b = this.buffers.get(path);
      if (!b || !this.ctx) return;
      const src = this.ctx.createBufferSource();
      src.buffer = b;
      const gain = this.ctx.createGain();
      src.connect(gain);
      gain.connect(this.ctx.destination);
      const t = this.ctx.currentTime;
      if (offset > 0) {  // a resumed voice comes back without a click
        gain.gain.setValueAtTime(0, t);
        gain.gain.linearRampToValueAtTime(1, t + 0.005);
      }
      src.onended = () => { const v = this.voices.get(id); if (v && v.src === src) this.voices.delete(id); };
      src.start(t, Math.min(Math.max(offset, 0), b.duration));
      this.voices.set(id, { src, gain });
    },
    stop(id) {
      const v = this.voices.get(id);
      if (!v) return;
      this.voices.delete(id);
      const t = this.ctx.currentTime;
      v.gain.gain.cancelScheduledValues(t);
      v.gain.gain.setValueAtTime(v.gain.gain.value, t);
      v.gain.gain.linearRampToValueAtTime(0, t + 0.005);
      try { v.src.stop(t + 0.01); } catch (e) { /* already stopped */ }
    },
  };

  // ---- covers: the about page, goodbye (the leave question is the game's) ----
  function goodbye() {
    setAway(AWAY_LEFT, true);
    $('bye').hidden = false;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    // Back to where the child came from, past our own entry, where there is such a page.
    if (history.length > 2) {
      leavingByHistory = true;
      history.go(-2);
    }
  }
  function playAgain() {
    $('bye').hidden = true;
    setAway(AWAY_LEFT, false);
  }
  function openAbout() {
    const frame = document.querySelector('#about iframe');
    if (!frame.getAttribute('src')) frame.setAttribute('src', 'about.html');
    aboutOpen = true;
    $('about').hidden = false;
    setAway(AWAY_COVERED, true);
  }
  function closeAbout() {
    if (!aboutOpen) return;
    aboutOpen = false;
    $('about').hidden = true;
    setAway(AWAY_COVERED, false);
  }
  function showOops(text) {
    if (failed) return;
    failed = true;
    $('start').hidden = true;
    if (text) $('oops-text').textContent = text;
    $('oops').hidden = false;
  }

  // ---- the drawing: saved as a download, or shared ---------------------------
  function pngFile(path, name) {
    const bytes = Module.FS.readFile(path);
    return new File([bytes], name, { type: 'image/png' });
  }
  function download(path, name) {
    let file;
    try { file = pngFile(path, name); } catch (e) { gameLog('web: cannot read ' + path); return; }
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    gameLog('web: downloaded ' + name);
  }
  function share(path, name) {
    let file;
    try { file = pngFile(path, name); } catch (e) { gameLog('web: cannot read ' + path); return; }
    const data = { files: [file], title: 'My Playroom drawing' };
    if (!navigator.share || !navigator.canShare || !navigator.canShare(data)) {
      download(path, name);
      return;
    }
    navigator.share(data).then(() => gameLog('web: shared ' + name), (e) => {
      if (e && e.name === 'AbortError') gameLog('web: sharing cancelled');
      else download(path, name);  // not allowed here (no recent tap, say): keep the drawing anyway
    });
  }

  // ---- landscape, full screen, back gesture ---------------------------------
  function guardHistory() { history.pushState({ playroom: true }, ''); }
  window.addEventListener('popstate', () => {
    if (leavingByHistory || !running) return;
    guardHistory();
    if (aboutOpen) closeAbout();
    else if (!$('bye').hidden) return;
    else Module._playroom_back();
  });

  function updateOrientation() {
    const portrait = isPortrait();
    if (running) {
      $('turn').hidden = !portrait;
      setAway(AWAY_PORTRAIT, portrait);
    } else if (tapped && !failed) {
      $('turn').hidden = !portrait;
      maybeLaunch();
    }
  }
  window.addEventListener('resize', updateOrientation);
  window.addEventListener('orientationchange', updateOrientation);

  // Phones and tablets: the whole screen, held in landscape. Settled (or
  // given up) before the launch, which reads the screen's size once.
  function fillScreen() {
    const touchFirst = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    const standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches;
    const el = document.documentElement;
    if (!touchFirst || standalone || document.fullscreenElement || !el.requestFullscreen) return Promise.resolve();
    const lock = () => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : Promise.resolve());
    const tries = el.requestFullscreen({ navigationUI: 'hide' }).then(lock).catch(() => {});
    return Promise.race([tries, new Promise((r) => setTimeout(r, 800))]);
  }

  // ---- the first download, shown as the ring round the play button ----------
  // The game's code, its packed assets and the font, by bytes; the ring
  // fills only once every size is known, and never goes back.
  const downloads = { wasm: null, data: null, font: null };
  let shown = 0;
  function updateProgress(name, loaded, total) {
    if (total > 0) downloads[name] = { loaded: Math.min(loaded, total), total };
    const all = Object.values(downloads);
    if (all.some((d) => !d)) return;
    const part = all.reduce((n, d) => n + d.loaded, 0) / all.reduce((n, d) => n + d.total, 0);
    showProgress(part);
  }
  function showProgress(part) {
    shown = Math.max(shown, Math.min(1, part));
    $('load-ring').setAttribute('stroke-dashoffset', (100 * (1 - shown)).toFixed(2));
  }
  // A fetch whose body reports its bytes as they come.
  function fetchCounted(url, name) {
    return fetch(url).then((res) => {
      if (!res.ok) throw new Error(`${url}: ${res.status}`);
      const total = Number(res.headers.get('Content-Length')) || 0;
      if (!res.body || !total || typeof ReadableStream === 'undefined') {
        downloads[name] = { loaded: 0, total: 0 };  // of a size not told: not counted
        return res;
      }
      updateProgress(name, 0, total);
      const reader = res.body.getReader();
      let loaded = 0;
      const body = new ReadableStream({
        async pull(out) {
          const { done, value } = await reader.read();
          if (done) {
            out.close();
            return;
          }
          loaded += value.byteLength;
          updateProgress(name, loaded, total);
          out.enqueue(value);
        },
      });
      return new Response(body, { headers: res.headers });
    });
  }

  // The font, fetched once: the page's own words and the game's letters.
  const FONT = 'MyFont_1.TTF';
  const fontBytes = fetchCounted(FONT, 'font').then((r) => r.arrayBuffer()).then((buffer) => {
    try {
      const face = new FontFace('Playroom', buffer.slice(0));
      document.fonts.add(face);
      face.load().catch(() => {});
    } catch (e) { /* an old browser: the fallback font */ }
    return new Uint8Array(buffer);
  });

  function maybeLaunch() {
    if (!tapped || !runtimeReady || running || launching || failed) return;
    if (isPortrait()) {
      $('turn').hidden = false;
      return;
    }
    launching = true;
    $('turn').hidden = true;
    try {
      Module.callMain([]);
    } catch (e) {
      if (!running) showOops();
      throw e;
    }
    launching = false;
    if (!running) showOops('This browser cannot show the game (it has no WebGL).');
  }

  function onTap(e) {
    if (e) e.preventDefault();
    if (tapped) return;
    tapped = true;
    audio.unlock();
    fillScreen().then(() => {
      if (isPortrait()) $('turn').hidden = false;
      maybeLaunch();
    });
  }
  $('start').addEventListener('click', onTap);
  $('start').addEventListener('touchend', onTap);
  $('start').addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') onTap(e); });
  $('start').focus();

  $('about-back').addEventListener('click', closeAbout);
  $('bye-again').addEventListener('click', playAgain);
  $('oops-again').addEventListener('click', () => location.reload());
  // A cover keeps its keys. Seen first, in the capture phase.
  window.addEventListener('keydown', (e) => {
    // F1, the help key, opens the page for parents over the game; Escape closes it.
    if (e.key === 'F1' && running && $('bye').hidden) {
      e.preventDefault();
      e.stopPropagation();
      openAbout();
      return;
    }
    if (aboutOpen || !$('bye').hidden) {
      if (e.key === 'Escape' && aboutOpen) closeAbout();
      e.stopPropagation();
    }
  }, true);
  window.addEventListener('keyup', (e) => { if (aboutOpen || !$('bye').hidden) e.stopPropagation(); }, true);

  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && audio.ctx && audio.ctx.state !== 'running') audio.ctx.resume().catch(() => {});
  });
  const canvas = $('canvas');
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); gameLog('web: the WebGL context was lost'); });
  canvas.addEventListener('webglcontextrestored', () => location.reload());

  // The offline copy is made once the game's files are in, so that it does
  // not fetch them a second time beside the page.
  // A newer copy waits until this page has all of its game loaded, which it
  // has by now: then it may take over.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      // The offline copy keeps the 2x pictures only for a screen that uses them.
      if (picturesAt2x) navigator.serviceWorker.ready.then((r) => r.active && r.active.postMessage('playroom-keep-2x'));
      const update = (w) => { if (w) w.postMessage('playroom-update'); };
      update(reg.waiting);
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') update(w); });
      });
    }, (e) => console.warn('playroom: no offline copy: ' + e));
  }

  // ---- what the game calls -------------------------------------------------
  window.PlayroomPage = {
    audio,
    openAbout,
    leave: goodbye,
    download,
    share,
    gameRunning() {
      running = true;
      $('start').hidden = true;
      guardHistory();
      setTimeout(() => audio.preloadAll(), 0);
    },
  };

  // ---- the Emscripten module -------------------------------------------------
  window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) updateProgress('data', Number(m[1]), Number(m[2]));
    },
    // The game's code, streamed and compiled as it comes, counted for the ring.
    instantiateWasm: (imports, done) => {
      fetchCounted('playroom.wasm', 'wasm')
        .then((res) => (WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(res, imports)
          : res.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports))))
        .then((r) => done(r.instance, r.module), (e) => {
          console.warn('playroom: cannot load the game: ' + e);
          showOops();
        });
      return {};
    },
    // The font goes into the game's assets before it starts.
    preRun: [() => {
      Module.addRunDependency('font');
      fontBytes.then((bytes) => {
        Module.FS.mkdirTree('/assets');
        Module.FS.writeFile('/assets/' + FONT, bytes);
      }, (e) => console.warn('playroom: no font: ' + e)).then(() => Module.removeRunDependency('font'));
    }],
    onRuntimeInitialized: () => {
      runtimeReady = true;
      showProgress(1);
      $('load-ring').classList.add('ready');
      console.log(`web: ready to play ${Math.round(performance.now())} ms after the page opened`);
      keepOffline();
      maybeLaunch();
    },
    onAbort: () => showOops(),
  };
  window.addEventListener('error', () => { if (!running) showOops(); });

  // The 2x pictures only for a screen with the pixels for them: the game's
  // rule (1.4 drawn pixels a design unit or more, 1024 x 768 in landscape)
  // on the full screen it plays on, at the pixel ratio it draws at (at most
  // 2). Written here, before the game's own loaders run; a screen without
  // them draws each picture from its 1x file.
  const ratio = Math.min(window.devicePixelRatio || 1, 2);
  const longSide = Math.max(screen.width, screen.height) * ratio, shortSide = Math.min(screen.width, screen.height) * ratio;
  picturesAt2x = Math.min(longSide / 1024, shortSide / 768) >= 1.4;
  if (picturesAt2x) document.write('<script src="assets-2x.js"><\/script>');
})();
