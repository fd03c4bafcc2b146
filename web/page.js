// The page around the game: turns the query into the game's command line, shows the download,
// keeps the browser's own touch gestures away from the canvas, asks for landscape and fullscreen,
// and tells the game when the page is hidden. window.zdrive answers tests and tools.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const loadingCard = document.getElementById('loading');
  const bar = loadingCard.querySelector('.bar');
  const loadingNote = loadingCard.querySelector('.note');
  const errorCard = document.getElementById('error');
  const portrait = window.matchMedia('(orientation: portrait)');

  const kScriptFile = 'script';        // in the game's file system; errors name it "script:LINE"
  const kTraceDevice = '/dev/trace';   // written by --trace, read here line by line

  let running = false;  // main went on into the frame loop
  let failed = false;
  const heldErrors = [];  // stderr before the game runs: a start error is among them

  function fail(line) {
    if (failed) return;
    failed = true;
    console.error(line);
    errorCard.querySelector('.message').textContent = line;
    errorCard.hidden = false;
    loadingCard.hidden = true;
  }

  // --- The query: the same options the desktop binary takes ---------------------------------

  // Returns {args, script} or throws an Error whose message is the line to show.
  function optionsFromQuery(search) {
    const query = new URLSearchParams(search);
    const once = (name) => {
      const all = query.getAll(name);
      if (all.length > 1) throw new Error(`zdrive: ${name} is given ${all.length} times`);
      return all.length ? all[0] : null;
    };
    const args = [];
    const seed = once('seed');
    if (seed !== null) args.push('--seed', seed);
    const scene = once('scene');
    if (scene !== null) args.push('--scene', scene);
    const script = once('script');
    if (script !== null) args.push('--script', kScriptFile);
    const trace = once('trace');
    if (trace !== null && trace !== '0' && trace !== '1')
      throw new Error(`zdrive: trace needs 1 (or 0), not "${trace}"`);
    if (trace === '1') args.push('--trace', kTraceDevice);
    return {args, script};
  }

  // --- Download progress: the .wasm counted here, the .data as the loader reports it ---------

  const parts = {wasm: {loaded: 0, total: 0}, data: {loaded: 0, total: 0}};
  function showProgress() {
    let loaded = 0, total = 0;
    for (const p of Object.values(parts)) {
      loaded += Math.min(p.loaded, p.total || p.loaded);
      total += p.total || p.loaded;
    }
    const percent = total ? Math.floor((100 * loaded) / total) : 0;
    bar.firstElementChild.style.width = `${percent}%`;
    bar.setAttribute('aria-valuenow', String(percent));
  }

  // A response whose body counts its bytes into `part` as it streams.
  async function countedFetch(url, part, type) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    // A compressed transfer's length is not the length of what the reader sees.
    if (!response.headers.get('Content-Encoding')) part.total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const {done, value} = await reader.read();
        if (done) {
          part.total = part.loaded;
          showProgress();
          controller.close();
          return;
        }
        part.loaded += value.length;
        showProgress();
        controller.enqueue(value);
      },
    });
    return new Response(body, {headers: {'Content-Type': type}});
  }

  function instantiateWasm(imports, receiveInstance) {
    countedFetch('zdrive.wasm', parts.wasm, 'application/wasm')
      .then((response) =>
        WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(response, imports)
          : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)))
      .then((result) => receiveInstance(result.instance, result.module))
      .catch((e) => fail(`zdrive: the game could not be loaded (${e.message || e})`));
    return {};  // the exports arrive later, through receiveInstance
  }

  // --- The running game's answers ------------------------------------------------------------

  const ccall = (...args) => (Module.ccall || globalThis.ccall)(...args);
  const call = (...args) => (running ? ccall(...args) : null);

  window.zdrive = {
    // {x, y, w, h} in CSS pixels of the page of the first active UI object named `name`, or null.
    rect(name) {
      const box = canvas.getBoundingClientRect();
      const json = call('zdrive_page_rect', 'string', ['string', 'number', 'number', 'number', 'number'],
                        [String(name), box.left, box.top, box.width, box.height]);
      return json === null ? null : JSON.parse(json);
    },
    // The stored value of `key` (a number or a string), or null.
    stored(key) {
      const json = call('zdrive_page_stored', 'string', ['string'], [String(key)]);
      return json === null ? null : JSON.parse(json);
    },
  };

  // --- Leaving the page: the game pauses and writes its store --------------------------------

  function pageHidden() {
    if (running) call('zdrive_page_hidden', null, [], []);
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') pageHidden();
  });
  window.addEventListener('pagehide', pageHidden);
  // Turned to portrait, the card hides the game: it must not drive on behind it.
  portrait.addEventListener('change', () => {
    if (portrait.matches) pageHidden();
  });

  // --- The browser's own gestures stay off the game -------------------------------------------

  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});

  // Fullscreen, then landscape, on the first tap or key; browsers allow both only after one.
  function enterFullscreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    Promise.resolve(request.call(root, {navigationUI: 'hide'}))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});  // refused (iPhone, an embedding frame, a desktop setting): play as we are
  }
  for (const type of ['pointerup', 'touchend', 'keydown'])
    window.addEventListener(type, enterFullscreen, {capture: true, once: true});
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});

  // --- The game ------------------------------------------------------------------------------

  let options;
  try {
    options = optionsFromQuery(window.location.search);
  } catch (e) {
    fail(e.message);
    return;
  }

  let traceBytes = [];
  const utf8 = new TextDecoder();
  function traceByte(byte) {
    if (byte !== 10) {
      traceBytes.push(byte);
      return;
    }
    console.log(`trace ${utf8.decode(new Uint8Array(traceBytes))}`);
    traceBytes = [];
  }

  window.Module = {
    canvas,
    arguments: options.args,
    instantiateWasm,
    print: (line) => console.log(line),
    printErr: (line) => (running ? console.warn(line) : heldErrors.push(line)),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.data.loaded = Number(m[1]);
        parts.data.total = Number(m[2]);
        showProgress();
      } else if (text === '') {
        loadingNote.textContent = 'Starting…';
      }
    },
    preRun: [
      () => {
        const fs = Module.FS || globalThis.FS;
        if (options.script !== null) fs.writeFile(kScriptFile, options.script);
        fs.createDevice('/dev', 'trace', null, traceByte);
      },
    ],
    postRun: [
      () => {
        // main has returned: with the frame loop set up, or with its one-line error on stderr.
        running = ccall('zdrive_page_running', 'number', [], []) === 1;
        const errors = heldErrors.splice(0);
        if (!running) {
          errors.slice(0, -1).forEach((line) => console.warn(line));
          fail(errors.length ? errors[errors.length - 1] : 'zdrive: the game stopped before it started');
          return;
        }
        errors.forEach((line) => console.warn(line));
        loadingCard.hidden = true;
        canvas.focus();
      },
    ],
    onAbort: (what) => fail(`zdrive: the game stopped (${what})`),
  };
  window.addEventListener('error', (e) => {
    if (!running) fail(`zdrive: the game could not be loaded (${e.message})`);
  });

  const script = document.createElement('script');
  script.src = 'zdrive.js';
  script.async = true;
  script.onerror = () => fail('zdrive: zdrive.js could not be loaded');
  document.body.appendChild(script);
})();
