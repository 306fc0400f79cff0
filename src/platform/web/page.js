// The page around the game: the command line from the address, the store's folder kept in the
// browser's IndexedDB, and the end of a run shown in the page. Runs before the game's own code.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  // Options that take no value: `autoplay=1` turns one on, `autoplay=0` leaves it off.
  const switches = new Set(['autoplay', 'headless', 'fullscreen', 'help', 'version']);
  const storeDir = '/store';
  const runDir = '/run';
  const args = [];
  let dumpFile = null;
  let script = null;
  let windowGiven = false;
  let renderDriver = null;
  // (forEach, not for-of with a destructured pair: the build's minifier mangles that.)
  query.forEach((value, name) => {
    if (name === 'dump') {
      if (value !== '0') { dumpFile = runDir + '/dump.json'; args.push('--dump', dumpFile); }
    } else if (name === 'script') {
      script = value;
      args.push('--script', runDir + '/script.txt');
    } else if (name === 'renderer') {
      renderDriver = value;  // the page's own choice of SDL renderer ("software", "opengles2")
    } else if (name === 'data-dir') {
      console.warn('redazev: data-dir is ignored in the browser: the store lives in the page\'s storage');
    } else if (switches.has(name)) {
      if (value !== '0' && value !== 'false') args.push('--' + name);
    } else {
      if (name === 'window') windowGiven = true;
      args.push('--' + name, value);
    }
  });
  // The window is the browser's; a headless run in the page lays its screen out at that size too.
  if (!windowGiven) {
    const w = Math.max(64, Math.round(window.innerWidth || 1280));
    const h = Math.max(64, Math.round(window.innerHeight || 720));
    args.push('--window', w + 'x' + h);
  }
  args.push('--data-dir', storeDir);

  const errors = [];
  function notice(text) {
    const n = $('notice');
    n.textContent = text;
    n.hidden = false;
  }

  Module.arguments = args;
  Module.canvas = $('canvas');
  Module.printErr = (text) => { console.warn(text); errors.push(text); };
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) $('progress').value = Number(m[1]) / Number(m[2]);
  };
  Module.redazevStorageKept = false;
  Module.redazevSaves = 0;
  Module.redazevFirstFrame = null;

  // The store's file is copied into IndexedDB after each commit; saves asked for while one is on the
  // way are folded into one more that follows it.
  let saving = false;
  let saveAgain = false;
  Module.redazevSaveStore = function () {
    if (!Module.redazevStorageKept) return;
    if (saving) { saveAgain = true; return; }
    saving = true;
    FS.syncfs(false, (err) => {
      saving = false;
      if (err) {
        console.warn('redazev: progress could not be saved:', err);
        notice('Progress could not be saved in this browser.');
      } else {
        Module.redazevSaves++;
      }
      if (saveAgain) { saveAgain = false; Module.redazevSaveStore(); }
    });
  };
  Module.redazevSaving = () => saving || saveAgain;

  Module.redazevRunEnded = function (code) {
    if (dumpFile) {
      try {
        const text = FS.readFile(dumpFile, { encoding: 'utf8' });
        $('dump').textContent = text;
        console.log(text);
      } catch (e) {
        console.warn('redazev: no dump was written');
      }
    }
    const exit = document.createElement('pre');
    exit.id = 'exit';
    exit.hidden = true;
    exit.textContent = String(code);
    document.body.appendChild(exit);
    $('ended-text').textContent = code === 0 ? 'The game has ended.' : 'The game stopped (exit code ' + code + ').';
    if (code !== 0 && errors.length) {
      $('ended-errors').textContent = errors.slice(-6).join('\n');
      $('ended-errors').hidden = false;
    }
    $('ended').hidden = false;
  };
  $('again').addEventListener('click', () => location.reload());
  // A failure inside a frame stops the browser's loop: the page says so rather than freezing.
  window.addEventListener('error', (event) => {
    if ($('exit')) return;
    errors.push(String(event.message || event.error));
    Module.redazevRunEnded(1);
  });

  // The first frame drawn ends the loading screen.
  function watchFirstFrame() {
    if (Module.redazevFirstFrame !== null) return;
    const c = Module.canvas;
    if (c.width > 1 && Module.calledRun && typeof Browser !== 'undefined' && Browser.mainLoop.currentFrameNumber > 0) {
      Module.redazevFirstFrame = performance.now();
      $('status').hidden = true;
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  }
  requestAnimationFrame(watchFirstFrame);

  Module.preRun = Module.preRun || [];
  // Where WebGL itself runs on the processor (no graphics device: SwiftShader, llvmpipe), SDL's own
  // software renderer draws the game faster, as the desktop build also chooses.
  function webglInSoftware() {
    try {
      const gl = document.createElement('canvas').getContext('webgl');
      if (!gl) return true;
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (e) {
      return false;
    }
  }
  if (!renderDriver && webglInSoftware()) renderDriver = 'software';
  console.info('redazev: drawing with ' + (renderDriver || 'WebGL'));

  Module.preRun.push(function () {
    if (renderDriver) ENV.SDL_RENDER_DRIVER = renderDriver;
    FS.mkdir(runDir);
    if (script !== null) {
      // A script in the address is its text when it has more than one line, else a file beside the page.
      if (script.includes('\n')) {
        FS.writeFile(runDir + '/script.txt', script);
      } else {
        addRunDependency('script');
        fetch(script).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status + ' ' + r.statusText))))
          .then((text) => FS.writeFile(runDir + '/script.txt', text))
          .catch((e) => console.warn('redazev: cannot fetch the script ' + script + ': ' + e.message))
          .finally(() => removeRunDependency('script'));
      }
    }
    FS.mkdir(storeDir);
    let hasIndexedDB = false;
    try {
      hasIndexedDB = typeof window.indexedDB !== 'undefined' && window.indexedDB !== null;
    } catch (e) {
      hasIndexedDB = false;  // a browser that refuses storage may throw on the very question
    }
    if (!hasIndexedDB) {
      // The store then lives in the page's memory only.
      Module.redazevStorageKept = false;
      console.warn('redazev: no lasting storage: this browser has no IndexedDB for the page');
      notice('This browser keeps no storage for the page: progress will not be saved.');
      return;
    }
    FS.mount(IDBFS, {}, storeDir);
    addRunDependency('store');
    let settled = false;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      Module.redazevStorageKept = !err;
      if (err) {
        console.warn('redazev: no lasting storage:', err);
        notice('This browser keeps no storage for the page: progress will not be saved.');
      }
      removeRunDependency('store');
    };
    // A browser that never answers (some private windows) counts as one that refused.
    setTimeout(() => settle('no answer from IndexedDB'), 4000);
    try {
      FS.syncfs(true, (err) => settle(err || null));
    } catch (e) {
      settle(e);
    }
  });
})();
