// The first screen on a slow phone: a fresh profile on the DevTools throttling profile (1.6 Mbit/s
// down, 750 kbit/s up, 150 ms latency, CPU 4x slower), the time from navigation to the menu's
// first frame (the boot screen's own 2.5 s included) and the bytes fetched before it, by file.
//   node bench/web_first_screen_bench.mjs BUILD_WEB_DIR [RUNS]
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {GamePage, kPhoneLandscape, launchBrowser} from '../tests/web/game-page.mjs';
import {serve} from '../tests/web/serve.mjs';

const [webDir, runsArg = '3'] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: web_first_screen_bench.mjs BUILD_WEB_DIR [RUNS]');
  process.exit(2);
}
const kSlowPhone = {download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150};

// In the page: the time (ms since navigation) of the first animation frame that shows the menu.
function watchForMenu() {
  const look = () => {
    if (window.zdrive && window.zdrive.scene && window.zdrive.scene() === 'Menu') {
      // The frame that loads the menu ends its update; the next one draws it.
      requestAnimationFrame(() => (window.__menuFrame = performance.now()));
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function firstVisit(server) {
  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-first-screen-'));
  const browser = await launchBrowser(profile);
  try {
    const fetched = [];  // {file, bytes, at: ms since the epoch, by: 'page' or 'worker'}
    // The page and its service worker share the phone's one link: both are throttled and counted.
    const watch = async (cdp, by) => {
      const urls = new Map();
      cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
      cdp.on('Network.loadingFinished', (e) => {
        const url = urls.get(e.requestId);
        if (url && !url.startsWith('data:') && e.encodedDataLength > 0)
          fetched.push({file: new URL(url).pathname.slice(1) || '/', bytes: e.encodedDataLength, at: Date.now(), by});
      });
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: kSlowPhone.latency,
        downloadThroughput: kSlowPhone.download, uploadThroughput: kSlowPhone.upload});
    };
    browser.on('targetcreated', async (target) => {
      if (target.type() === 'service_worker') await watch(await target.createCDPSession(), 'worker').catch((e) => console.error('worker', e.message));
    });
    const game = await GamePage.open(browser, kPhoneLandscape);
    const page = game.page;
    await watch(await page.createCDPSession(), 'page');
    await page.emulateCPUThrottling(4);
    await page.evaluateOnNewDocument(watchForMenu);
    const started = Date.now();
    await game.load(server.url);
    const menu = await game.waitFor('the menu', () => page.evaluate(() => window.__menuFrame), 180);
    const origin = await page.evaluate(() => performance.timeOrigin);
    const before = fetched.filter((f) => f.at <= origin + menu);
    // What follows the menu, for the record: the rest of the game, while the player looks at it.
    await game.waitFor('the levels', () => page.evaluate(() => !window.zdrive.levelsArrived || window.zdrive.levelsArrived()), 180);
    await new Promise((r) => setTimeout(r, 500));
    const after = fetched.filter((f) => f.at > origin + menu);
    return {menu, before, after, wall: Date.now() - started};
  } finally {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

const sum = (list) => list.reduce((s, f) => s + f.bytes, 0);
const kb = (bytes) => `${(bytes / 1e3).toFixed(0)} kB`;
const server = await serve(webDir);
try {
  const runs = [];
  for (let i = 0; i < Number(runsArg); ++i) runs.push(await firstVisit(server));
  console.log('first visit on a slow phone (1.6 Mbit/s, 150 ms, CPU 4x slower), fresh profile, 844x390 at density 3:');
  for (const r of runs) console.log(`  menu's first frame ${(r.menu / 1000).toFixed(2)} s after navigation; ${kb(sum(r.before))} fetched before it`);
  const sorted = runs.map((r) => r.menu).sort((a, b) => a - b);
  console.log(`  median ${(sorted[Math.floor(sorted.length / 2)] / 1000).toFixed(2)} s (goal: within 15 s)`);
  const last = runs[runs.length - 1];
  console.log('  fetched before the menu (last run, bytes on the wire):');
  for (const f of last.before) console.log(`    ${f.file.padEnd(24)} ${kb(f.bytes).padStart(8)}  (${f.by})`);
  console.log(`  fetched after the menu's first frame: ${last.after.map((f) => `${f.file} ${kb(f.bytes)} (${f.by})`).join(', ') || 'nothing'}`);
} finally {
  server.close();
}
