// The browser build against the desktop build on the same machine:
//   node bench/web_frame_bench.mjs BUILD_WEB_DIR WINDOW_BENCH [phone]
// - frame time: Level1 driven by its board-and-drive script, in headless chromium on SwiftShader
//   at 1280x720, beside WINDOW_BENCH's Level1 on llvmpipe under Xvfb; median and p99. In the
//   browser it is the time from one of the game's frames to the next at the browser's own pace
//   (animation frames, at most 60 a second), GPU included, as a player sees it: headless chromium
//   with its frame rate unlimited stalls. The window benchmark's frame is one frame with vsync
//   off and the GPU waited for. The browser also reports its main thread's time in the frame and
//   the GPU's (EXT_disjoint_timer_query_webgl2). The goal's ratio is taken on the frame's cost,
//   main thread plus GPU, which is what the window benchmark measures: frame to frame is held to
//   whole refreshes, so a browser at 60 a second could never come within 1.5x of a desktop frame
//   that is faster than 11 ms;
// - a phone's screen: Level1 driven at 915x412 CSS pixels at densities 3 and 1 for 30 s, frame to
//   frame p99 and frames a second (the goal at density 3: p99 at most 18 ms, at least 59 a
//   second), with the drawing buffer's size and the 3D view's scale the game settled on;
//   `phone` as the third argument runs only this;
// - one rasteriser: Firefox ESR in a window under Xvfb draws with llvmpipe as the desktop does;
//   its frames unpaced, frame to frame p99 over the window benchmark's p99 (goal: at most 1.5);
//   beside it what Firefox spends on a frame of a canvas that is only cleared, which no page
//   can go below, and the medians' ratio with and without that floor;
//   needs DISPLAY (scripts/bench-web runs under xvfb-run); `firefox` as the third argument runs
//   only this;
// - download: zdrive.wasm + .data + .js, gzip-compressed;
// - time from the page's load to the menu's first frame, with a fresh profile and again warm.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import puppeteer from '../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import {kFirefox} from '../tests/web/engine-drivers.mjs';
import {GamePage, launchBrowser} from '../tests/web/game-page.mjs';
import {serve} from '../tests/web/serve.mjs';

const [webDir, windowBench, only] = process.argv.slice(2);
if (!webDir || !windowBench) {
  console.error('usage: web_frame_bench.mjs BUILD_WEB_DIR WINDOW_BENCH');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const kDriveScript = readFileSync(path.join(root, 'tests/scripts/level1_board_and_drive.txt'), 'utf8');
// The same stretch as the window benchmark: from 4 s, once the car is moving, for 10 s.
const kFrom = 4, kSeconds = 10;
const kDesktopView = {width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false};
const kPhoneSeconds = 30;
const phoneView = (density) => ({width: 915, height: 412, deviceScaleFactor: density, isMobile: true, hasTouch: true,
                                 isLandscape: true});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.round(p * (sorted.length - 1)))];
const fmt = (ms) => `${ms.toFixed(2)} ms`;

// Records, in the page, when each of the game's frames begins and ends (Emscripten's main loop
// calls Module.preMainLoop and postMainLoop around each), the GPU's time on its GL calls where
// the browser has a timer query, and which frame first followed each scene load (scene_loaded
// reaches the console at the end of the frame that loads it).
function recordFrames() {
  window.__starts = [];
  window.__ends = [];
  window.__gpu = [];  // by frame; undefined where not measured (no timer query, a disjoint stretch)
  window.__sceneFrames = {};
  let gl, timer, query = null;
  const queued = [];  // [frame, query], oldest first
  const collect = () => {
    if (gl.getParameter(timer.GPU_DISJOINT_EXT)) {  // the clock jumped: results since the last check mean nothing
      for (const [, q] of queued.splice(0)) gl.deleteQuery(q);
      return;
    }
    while (queued.length && gl.getQueryParameter(queued[0][1], gl.QUERY_RESULT_AVAILABLE)) {
      const [frame, q] = queued.shift();
      window.__gpu[frame] = gl.getQueryParameter(q, gl.QUERY_RESULT) / 1e6;
      gl.deleteQuery(q);
    }
  };
  let pending = [];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      m.preMainLoop = () => {
        if (!gl) {
          gl = document.getElementById('canvas').getContext('webgl2');  // the game's own context
          timer = gl && gl.getExtension('EXT_disjoint_timer_query_webgl2');
        }
        if (timer) {
          collect();
          query = gl.createQuery();
          gl.beginQuery(timer.TIME_ELAPSED_EXT, query);
        }
        const t = performance.now();
        window.__starts.push(t);
        for (const scene of pending) window.__sceneFrames[scene] = t;
        pending = [];
      };
      m.postMainLoop = () => {
        window.__ends.push(performance.now());
        if (!query) return;
        gl.endQuery(timer.TIME_ELAPSED_EXT);
        queued.push([window.__starts.length - 1, query]);
        query = null;
      };
    },
  });
  const log = console.log.bind(console);
  console.log = (...args) => {
    const m = typeof args[0] === 'string' && /^trace .*"event":"scene_loaded","scene":"(\w+)"/.exec(args[0]);
    if (m && !(m[1] in window.__sceneFrames)) {
      window.__sceneFrames[m[1]] = null;
      pending.push(m[1]);
    }
    log(...args);
  };
}

// Frame-to-frame times and the main thread's time in each frame over the measured stretch.
// Firefox ESR in a window under Xvfb draws WebGL with llvmpipe, as the desktop build does; its
// animation frames unpaced (layout.frame_rate 0), so frame to frame is the frame's cost.
function launchFirefox(profile) {
  return puppeteer.launch({browser: 'firefox', executablePath: kFirefox, headless: false, userDataDir: profile,
                           extraPrefsFirefox: {'layout.frame_rate': 0, 'webgl.force-enabled': true,
                                               'privacy.reduceTimerPrecision': false},
                           protocolTimeout: 120000});
}

async function browserFrames(server, view = kDesktopView, seconds = kSeconds, firefox = false) {
  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-bench-'));
  const browser = firefox ? await launchFirefox(profile) : await launchBrowser(profile);
  try {
    let game;
    if (firefox) {
      const page = await browser.newPage();
      await page.setViewport(view);
      game = new GamePage(page);
    } else {
      game = await GamePage.open(browser, view);
    }
    await game.page.evaluateOnNewDocument(recordFrames);
    await game.load(server.url, {trace: '1', seed: '1', scene: 'Level1', script: kDriveScript});
    await game.waitForEvent('scene_loaded', {scene: 'Level1'}, 120);
    const start = await game.waitFor('the first frame of Level1', () =>
      game.page.evaluate(() => window.__sceneFrames.Level1), 30);
    await sleep((kFrom + seconds) * 1000 + 500);
    const {starts, ends, gpus} = await game.page.evaluate(() =>
      ({starts: window.__starts, ends: window.__ends, gpus: Array.from(window.__gpu, (ms) => ms ?? null)}));
    const from = start + kFrom * 1000, to = from + seconds * 1000;
    const pace = [], work = [], gpu = [], cost = [];
    for (let i = 1; i < starts.length; ++i) {
      if (starts[i - 1] < from || starts[i] > to) continue;
      pace.push(starts[i] - starts[i - 1]);
      work.push(ends[i - 1] - starts[i - 1]);
      if (gpus[i - 1] == null) continue;
      gpu.push(gpus[i - 1]);
      cost.push(work[work.length - 1] + gpus[i - 1]);
    }
    for (const list of [pace, work, gpu, cost]) list.sort((a, b) => a - b);
    const stats = (list) => list.length ? {median: percentile(list, 0.5), p99: percentile(list, 0.99)} : null;
    const gl = await game.page.evaluate(() => {
      const g = document.getElementById('canvas').getContext('webgl2');  // the game's own context
      const info = g && g.getExtension('WEBGL_debug_renderer_info');
      const name = info ? g.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
      return `${name}, ${g ? g.getParameter(g.SAMPLES) : 0} samples`;
    });
    const buffer = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${c.width}x${c.height}`;
    });
    const sceneScale = await game.page.evaluate(() => window.zdrive && window.zdrive.sceneScale ? window.zdrive.sceneScale() : null);
    return {frames: pace.length, gl, buffer, sceneScale, seconds, pace: stats(pace), work: stats(work), gpuFrames: gpu.length, gpu: stats(gpu),
            cost: stats(cost)};
  } finally {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

function desktopFrames() {
  const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24 -noreset', windowBench,
    '--benchmark_filter=BM_Level1WindowFrame/full_look:0', '--benchmark_format=json'], {encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit']});
  const run = JSON.parse(out).benchmarks.find((b) => b.name.startsWith('BM_Level1WindowFrame'));
  if (!run || run.error_occurred) throw new Error(`window_bench: ${run ? run.error_message : 'no Level1 result'}`);
  return {frames: run.iterations, median: run.median_ms, p99: run.p99_ms};
}

async function loadToMenu(server, profile) {
  const browser = await launchBrowser(profile);
  try {
    const game = await GamePage.open(browser, kDesktopView);
    await game.page.evaluateOnNewDocument(recordFrames);
    await game.load(server.url, {trace: '1'});
    return await game.waitFor('the menu', () => game.page.evaluate(() => window.__sceneFrames.Menu && {
      boot: window.__sceneFrames.Boot, menu: window.__sceneFrames.Menu}), 120);
  } finally {
    await browser.close();
  }
}

function downloadSize() {
  const files = ['zdrive.wasm', 'zdrive.data', 'zdrive.js'].map((name) => {
    const bytes = readFileSync(path.join(webDir, name));
    return {name, bytes: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
  });
  return {files, gzip: files.reduce((s, f) => s + f.gzip, 0)};
}

// What Firefox itself spends on a frame, whatever the page draws: a 1280x720 WebGL 2 canvas with
// the game's context (no alpha, no multisampling, depth and stencil) that is only cleared, each
// animation frame, unpaced as the game is. Each of its frames hands the canvas to the compositor,
// which on llvmpipe copies it into freshly allocated memory.
async function firefoxFloor() {
  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-bench-'));
  const browser = await launchFirefox(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport(kDesktopView);
    await page.goto('about:blank');
    await page.evaluate(() => {
      document.body.style.margin = '0';
      const canvas = document.createElement('canvas');
      canvas.width = 1280;
      canvas.height = 720;
      document.body.appendChild(canvas);
      const gl = canvas.getContext('webgl2', {alpha: false, antialias: false, depth: true, stencil: true});
      window.__starts = [];
      let n = 0;
      const frame = () => {
        window.__starts.push(performance.now());
        gl.clearColor((n++ % 64) / 64, 0.5, 0.5, 1);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await sleep((kFrom + kSeconds) * 1000);
    const starts = await page.evaluate(() => window.__starts);
    const from = starts[0] + kFrom * 1000;
    const pace = [];
    for (let i = 1; i < starts.length; ++i)
      if (starts[i - 1] >= from) pace.push(starts[i] - starts[i - 1]);
    pace.sort((a, b) => a - b);
    return {frames: pace.length, median: percentile(pace, 0.5), p99: percentile(pace, 0.99)};
  } finally {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

// The ratio on one rasteriser: Firefox's frame cost on llvmpipe over the desktop build's.
async function oneRasteriser(server, desktop) {
  if (!process.env.DISPLAY || !existsSync(kFirefox)) {
    console.log('Firefox on llvmpipe: needs DISPLAY (run under xvfb-run -a) and firefox-esr; skipped');
    return;
  }
  const web = await browserFrames(server, kDesktopView, kSeconds, true);
  const floor = await firefoxFloor();
  console.log(`Level1 driving at 1280x720 in Firefox ESR under Xvfb, the frames from ${kFrom} s for ${kSeconds} s:`);
  console.log(`  browser: ${web.gl}; 3D view at ${web.sceneScale}`);
  console.log(`  Firefox, frame to frame unpaced (${web.frames} frames): median ${fmt(web.pace.median)}, p99 ${fmt(web.pace.p99)}`);
  console.log(`  Firefox, the game's main thread in the frame: median ${fmt(web.work.median)}, p99 ${fmt(web.work.p99)}`);
  console.log(`  Firefox, a canvas only cleared (${floor.frames} frames): median ${fmt(floor.median)}, p99 ${fmt(floor.p99)}`);
  console.log(`  desktop, llvmpipe under Xvfb (${desktop.frames} frames): median ${fmt(desktop.median)}, p99 ${fmt(desktop.p99)}`);
  console.log(`  Firefox median / desktop median: ${(web.pace.median / desktop.median).toFixed(2)}; ` +
              `less the cleared canvas's median: ${((web.pace.median - floor.median) / desktop.median).toFixed(2)}`);
  console.log(`  Firefox p99 / desktop p99, frame cost on llvmpipe: ${(web.pace.p99 / desktop.p99).toFixed(2)} (goal: at most 1.5)`);
}

async function phoneFrames(server) {
  console.log(`Level1 driving at 915x412 CSS pixels, the frames from ${kFrom} s for ${kPhoneSeconds} s:`);
  for (const density of [3, 1]) {
    const web = await browserFrames(server, phoneView(density), kPhoneSeconds);
    const fps = web.frames / kPhoneSeconds;
    const scale = web.sceneScale == null ? '' : `, 3D view at ${web.sceneScale}`;
    console.log(`  density ${density}: buffer ${web.buffer}${scale}; frame to frame median ${fmt(web.pace.median)}, ` +
                `p99 ${fmt(web.pace.p99)}, ${fps.toFixed(1)} frames a second` +
                (density === 3 ? ' (goal: p99 at most 18 ms, at least 59 a second)' : ''));
  }
}

const server = await serve(webDir);
try {
  if (only === 'phone') {
    await phoneFrames(server);
    process.exit(0);
  }
  if (only === 'firefox') {
    await oneRasteriser(server, desktopFrames());
    process.exit(0);
  }
  const size = downloadSize();
  console.log('download (gzip -9):');
  for (const f of size.files) console.log(`  ${f.name.padEnd(12)} ${(f.bytes / 1e6).toFixed(2)} MB -> ${(f.gzip / 1e6).toFixed(2)} MB`);
  console.log(`  total        ${(size.gzip / 1e6).toFixed(2)} MB (goal: under 8 MB)`);

  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-load-'));
  const cold = await loadToMenu(server, profile);
  const warm = await loadToMenu(server, profile);
  rmSync(profile, {recursive: true, force: true});
  console.log('page load to first frame (ms from navigation start; the boot screen holds 2.5 s of it):');
  console.log(`  fresh profile: boot ${cold.boot.toFixed(0)}, menu ${cold.menu.toFixed(0)}`);
  console.log(`  warm:          boot ${warm.boot.toFixed(0)}, menu ${warm.menu.toFixed(0)}`);

  const web = await browserFrames(server);
  const desktop = desktopFrames();
  const line = (what, m) => console.log(`  ${what.padEnd(46)} median ${fmt(m.median)}, p99 ${fmt(m.p99)}`);
  console.log(`Level1 driving at 1280x720, the frames from ${kFrom} s for ${kSeconds} s:`);
  console.log(`  browser: ${web.gl}`);
  line(`browser, frame to frame (${web.frames} frames)`, web.pace);
  line('browser, main thread in the frame', web.work);
  if (web.gpu) {
    line(`browser, GPU in the frame (${web.gpuFrames} frames)`, web.gpu);
    line('browser, frame cost: main thread + GPU', web.cost);
  } else {
    console.log('  browser, GPU in the frame: no timer query in this browser');
  }
  line(`desktop, llvmpipe under Xvfb (${desktop.frames} frames)`, desktop);
  console.log(`  browser p99 / desktop p99, frame to frame: ${(web.pace.p99 / desktop.p99).toFixed(2)}`);
  if (web.cost) console.log(`  browser p99 / desktop p99, frame cost: ${(web.cost.p99 / desktop.p99).toFixed(2)} (goal: at most 1.5)`);
  await oneRasteriser(server, desktop);
  await phoneFrames(server);
} finally {
  server.close();
}
