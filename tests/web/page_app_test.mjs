// The page as a phone app, in headless chromium: installable (manifest, icons), served as a static
// host serves it (compressed, strong ETags, 304), kept by its service worker (offline after the
// first visit; a new version taken on the next start, announced on the menu), and plain words
// when the browser cannot draw the game or the download fails.
//   node page_app_test.mjs BUILD_WEB_DIR
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer, get} from 'node:http';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {GamePage, launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: page_app_test.mjs BUILD_WEB_DIR');
  process.exit(2);
}

const temporary = [];
const tempDir = (name) => {
  const dir = mkdtempSync(path.join(tmpdir(), name));
  temporary.push(dir);
  return dir;
};

// One plain HTTP request: {status, headers, body}.
function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    get(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

const shown = (page, selector) => page.$eval(selector, (e) => !e.hidden && getComputedStyle(e).display !== 'none');

const sceneOf = (pageOrFrame) => pageOrFrame.evaluate(() => window.zdrive.scene());
const menu = (game) => game.waitFor('the menu', async () => (await sceneOf(game.page)) === 'Menu', 120);

// A server that stops at once, open connections and all: the network gone.
async function stop(server) {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

test('served as a static host serves it', async () => {
  const server = await serve(webDir);
  try {
    const original = readFileSync(path.join(webDir, 'zdrive.wasm'));
    const cases = [
      {accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync},
      {accept: 'gzip', encoding: 'gzip', decode: gunzipSync},
      {accept: 'br;q=0, gzip', encoding: 'gzip', decode: gunzipSync},
      {accept: '', encoding: undefined, decode: (b) => b},
    ];
    const tags = new Set();
    for (const c of cases) {
      const r = await request(`${server.url}zdrive.wasm`, {'Accept-Encoding': c.accept});
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
      assert.equal(r.headers['content-type'], 'application/wasm');
      assert.equal(r.headers.vary, 'Accept-Encoding');
      assert.match(r.headers['cache-control'], /no-cache/);
      assert.match(r.headers.etag, /^"[A-Za-z0-9_-]+"$/, 'a strong ETag');
      assert.equal(Number(r.headers['content-length']), r.body.length);
      assert.ok(c.decode(r.body).equals(original), `${c.accept}: the bytes of the build`);
      tags.add(r.headers.etag);
      const again = await request(`${server.url}zdrive.wasm`, {'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag});
      assert.equal(again.status, 304, `${c.accept}: the same ETag is not sent again`);
      assert.equal(again.body.length, 0);
    }
    assert.equal(tags.size, 3, 'each encoding is its own representation with its own tag');
    const wasm = cases.map(() => 0);  // sizes shrink: br < gzip < plain
    wasm[0] = (await request(`${server.url}zdrive.wasm`, {'Accept-Encoding': 'br'})).body.length;
    wasm[1] = (await request(`${server.url}zdrive.wasm`, {'Accept-Encoding': 'gzip'})).body.length;
    assert.ok(wasm[0] < wasm[1] && wasm[1] < original.length, JSON.stringify({br: wasm[0], gzip: wasm[1], plain: original.length}));
  } finally {
    await stop(server);
  }
});

test('installable: a manifest, its icons and a favicon', {timeout: 120000}, async () => {
  const server = await serve(webDir);
  const browser = await launchBrowser(tempDir('zdrive-app-'));
  try {
    const game = await GamePage.open(browser);
    await game.load(server.url);
    const found = await game.page.evaluate(async () => {
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
      const manifestUrl = link('manifest');
      const manifest = await (await fetch(manifestUrl)).json();
      const size = async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      };
      const icons = [];
      for (const icon of manifest.icons) icons.push({...icon, actual: await size(new URL(icon.src, manifestUrl).href)});
      return {
        manifest, icons,
        favicon: await size(link('icon')),
        appleIcon: await size(link('apple-touch-icon')),
        appleCapable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
      };
    });
    const m = found.manifest;
    assert.equal(m.name, 'zdrive');
    assert.equal(m.short_name, 'zdrive');
    assert.equal(m.display, 'fullscreen');
    assert.equal(m.orientation, 'landscape');
    assert.ok(m.start_url && m.theme_color && m.background_color);
    for (const icon of found.icons) assert.equal(icon.actual, icon.sizes, icon.src);
    const purposes = found.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(purposes, ['192x192 any', '512x512 any', '512x512 maskable']);
    assert.notEqual(found.favicon, '0x0');
    assert.equal(found.appleIcon, '180x180');
    assert.equal(found.appleCapable, 'yes');
  } finally {
    await browser.close();
    await stop(server);
  }
});

test('after the first visit the game starts offline; a new version comes on the next start', {timeout: 600000}, async (t) => {
  // A copy of the build whose service worker can be made a new version.
  const site = tempDir('zdrive-site-');
  cpSync(webDir, site, {recursive: true});
  let server = await serve(site);
  const port = new URL(server.url).port;
  const browser = await launchBrowser(tempDir('zdrive-offline-'));
  try {
    const game = await GamePage.open(browser);
    const version = () => game.page.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      return new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.version), {once: true});
        worker.postMessage('version');
      });
    });

    await t.test('the first visit installs the worker', async () => {
      await game.load(server.url, {seed: '3'});
      await menu(game);
      await game.waitFor('a controlling service worker', () => game.page.evaluate(() => !!navigator.serviceWorker.controller), 60);
      assert.match(await version(), /^[0-9a-f]{16}$/);
    });

    const first = await version();
    await t.test('with the server gone, a reload reaches the menu from the cache', async () => {
      await stop(server);
      await game.load(`http://127.0.0.1:${port}/`, {seed: '4'});
      await menu(game);
      assert.equal(await shown(game.page, '#error'), false);
      assert.equal(await shown(game.page, '#update'), false, 'no new version was offered');
    });

    await t.test('a new build is fetched in the background, announced on the menu, used next start', async () => {
      const sw = path.join(site, 'sw.js');
      const next = first.split('').reverse().join('');
      writeFileSync(sw, readFileSync(sw, 'utf8').replace(first, next));
      for (const suffix of ['.gz', '.br']) rmSync(sw + suffix, {force: true});
      server = await serve(site, Number(port));
      await game.load(server.url);
      await menu(game);
      await game.waitFor('the new-version line on the menu', () => shown(game.page, '#update'), 120);
      assert.equal(await version(), first, 'the running page keeps the version it started with');
      // The next start: every page of the old version closed, a new one opened.
      await game.page.close();
      const later = await GamePage.open(browser);
      await later.load(server.url);
      await menu(later);
      const now = await later.waitFor('the new version', async () => {
        const v = await later.page.evaluate(async () => {
          const worker = (await navigator.serviceWorker.ready).active;
          return new Promise((resolve) => {
            navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.version), {once: true});
            worker.postMessage('version');
          });
        });
        return v === next ? v : null;
      }, 60);
      assert.equal(now, next);
      const caches = await later.page.evaluate(() => caches.keys());
      assert.deepEqual(caches, [`zdrive-${next}`], 'the old version\'s files are gone');
    });
  } finally {
    await browser.close();
    await stop(server).catch(() => {});
  }
});

test('plain words when the game cannot start', {timeout: 300000}, async (t) => {
  const server = await serve(webDir);
  const browser = await launchBrowser(tempDir('zdrive-errors-'));
  try {
    await t.test('a browser without WebGL 2 is told so, with the detail below', async () => {
      const game = await GamePage.open(browser);
      await game.page.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
          return type === 'webgl2' ? null : real.call(this, type, ...rest);
        };
      });
      await game.load(server.url);
      await game.waitFor('the error card', () => shown(game.page, '#error'), 30);
      const card = await game.page.$eval('#error', (e) => ({
        title: e.querySelector('h2').textContent,
        detail: e.querySelector('.detail').hidden ? null : e.querySelector('.detail').textContent,
        retry: !e.querySelector('.retry').hidden,
      }));
      assert.equal(card.title, 'This browser cannot draw the game (it has no WebGL 2). Try another browser or update this one.');
      assert.match(card.detail, /no WebGL 2 context/);
      assert.equal(card.retry, false);
      assert.equal(await game.page.evaluate(() => typeof Module.ccall), 'undefined', 'the game was not downloaded');
      await game.page.close();
    });

    await t.test("the page speaks the game's language: lang= first, else the browser's, else English", async () => {
      const cases = [
        {query: 'lang=de', browser: ['en-US'], lang: 'de', title: 'Dieser Browser kann das Spiel nicht darstellen'},
        {query: '', browser: ['pt-PT', 'en'], lang: 'pt-BR', title: 'Este navegador não consegue mostrar o jogo'},
        {query: '', browser: ['ja-JP', 'ru'], lang: 'ru', title: 'Этот браузер не может показать игру'},
        {query: '', browser: ['ja-JP'], lang: 'en', title: 'This browser cannot draw the game'},
      ];
      for (const c of cases) {
        const game = await GamePage.open(browser);
        await game.page.evaluateOnNewDocument((languages) => {
          Object.defineProperty(navigator, 'languages', {get: () => languages});
          HTMLCanvasElement.prototype.getContext = () => null;  // the card shows without the game
        }, c.browser);
        await game.load(server.url, c.query);
        await game.waitFor('the error card', () => shown(game.page, '#error'), 30);
        const page = await game.page.evaluate(() => ({
          lang: document.documentElement.lang,
          title: document.querySelector('#error h2').textContent,
          turn: document.querySelector('#turn h2').textContent,
        }));
        assert.equal(page.lang, c.lang, JSON.stringify(c));
        assert.ok(page.title.startsWith(c.title), page.title);
        assert.notEqual(page.turn, '', 'the portrait card has its words');
        await game.page.close();
      }
    });

    await t.test('a failed download offers to try again, and trying again plays', async () => {
      const game = await GamePage.open(browser);
      let refuse = true;
      await game.page.setBypassServiceWorker(true);  // every request through the interception
      await game.page.setRequestInterception(true);
      game.page.on('request', (r) => {
        if (refuse && r.url().endsWith('/zdrive.data')) r.respond({status: 503, body: 'busy'});
        else r.continue();
      });
      await game.load(server.url);
      await game.waitFor('the error card', () => shown(game.page, '#error'), 60);
      assert.equal(await game.page.$eval('#error h2', (e) => e.textContent), 'The game could not be downloaded');
      assert.equal(await shown(game.page, '#error .retry'), true);
      refuse = false;
      await Promise.all([game.page.waitForNavigation(), game.page.click('#error .retry')]);
      await menu(game);
      assert.equal(await shown(game.page, '#error'), false);
      await game.page.close();
    });
  } finally {
    await browser.close();
    await stop(server);
  }
});

test('phone manners', {timeout: 300000}, async (t) => {
  const server = await serve(webDir);
  const browser = await launchBrowser(tempDir('zdrive-manners-'));
  try {
    await t.test('back in a level pauses it and stays in the game; the screen is kept on meanwhile', async () => {
      const game = await GamePage.open(browser);
      // A wake lock that records what the page asks of it (headless has no screen to keep on).
      await game.page.evaluateOnNewDocument(() => {
        window.wakeLog = [];
        Object.defineProperty(navigator, 'wakeLock', {value: {request: async (type) => {
          window.wakeLog.push(`request ${type}`);
          const lock = new EventTarget();
          lock.release = async () => window.wakeLog.push('release');
          return lock;
        }}});
      });
      await game.load(server.url, {trace: '1', scene: 'Level1'});
      await game.waitForEvent('scene_loaded', {scene: 'Level1'}, 60);
      await game.waitFor('the wake lock', () => game.page.evaluate(() => window.wakeLog.join() === 'request screen'), 10);
      const address = game.page.url();
      const scaleZeroAfter = (i) => game.trace.slice(i).find((e) => e.event === 'time_scale' && e.value === 0);
      for (const press of [1, 2]) {  // the second back, on the paused level, stays too
        const before = game.trace.length;
        await game.page.evaluate(() => history.back());
        if (press === 1) await game.waitFor('the level paused by back', () => scaleZeroAfter(before), 10);
        await new Promise((r) => setTimeout(r, 500));
        assert.equal(game.page.url(), address, `back ${press} left the game`);
        assert.equal(await sceneOf(game.page), 'Level1');
      }
      assert.ok(await game.rect('Resume'), 'the pause menu shows');
      await game.page.close();
    });

    await t.test('the safe area of a notched phone keeps the UI clear of the notch', async () => {
      const game = await GamePage.open(browser);
      await game.load(server.url, {scene: 'Level1'});
      await game.waitFor('the level', async () => (await sceneOf(game.page)) === 'Level1', 60);
      await new Promise((r) => setTimeout(r, 1500));
      const plain = await game.rect('Pause');
      const cdp = await game.page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 48, right: 48, top: 0, bottom: 20}});
      // The drawing buffer's density can change meanwhile (the render scale), so wait for the
      // button to rest inside the safe area rather than take its first move.
      const view = game.page.viewport();
      const moved = await game.waitFor('the pause button inside the safe area', async () => {
        const r = await game.rect('Pause');
        return r && r.x + r.w <= view.width - 48 + 0.5 ? r : null;
      }, 20).catch(async (e) => assert.fail(`${e.message}: ${JSON.stringify({plain, now: await game.rect('Pause')})}`));
      assert.ok(moved.x < plain.x, JSON.stringify({plain, moved}));
      await game.page.close();
    });

    await t.test('inside a portal\'s cross-origin frame the game plays without asking what the frame forbids', async () => {
      const portal = await new Promise((resolve) => {
        const s = createServer((q, r) => {
          r.writeHead(200, {'Content-Type': 'text/html'});
          r.end(`<!doctype html><body style="margin:0"><iframe src="${server.url}?trace=1" allow="autoplay" ` +
                'style="border:0;width:100vw;height:100vh"></iframe></body>');
        });
        s.listen(0, '127.0.0.1', () => resolve(s));
      });
      try {
        const page = await browser.newPage();
        await page.emulate({viewport: {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true},
                            userAgent: await browser.userAgent()});
        const messages = [];
        page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
        await page.goto(`http://localhost:${portal.address().port}/`, {waitUntil: 'load'});
        const frame = page.frames().find((f) => f.url().startsWith(server.url));
        assert.ok(frame, 'the game frame');
        const deadline = Date.now() + 60000;
        while (Date.now() < deadline && (await sceneOf(frame)) !== 'Menu') await new Promise((r) => setTimeout(r, 200));
        assert.equal(await sceneOf(frame), 'Menu');
        // What the game asks of the frame on the first gesture, which is when it asks for fullscreen.
        await frame.evaluate(() => {
          window.asked = [];
          document.documentElement.requestFullscreen = () => {
            window.asked.push('fullscreen');
            return Promise.reject(new Error('not allowed'));
          };
          window.addEventListener('pointerup', () => window.asked.push('gesture'));
        });
        await page.touchscreen.tap(422, 195);
        await new Promise((r) => setTimeout(r, 500));
        assert.deepEqual(await frame.evaluate(() => window.asked), ['gesture'], 'the frame does not allow fullscreen');
        const refused = messages.filter((m) => /permissions policy|feature policy|not allowed|violation/i.test(m));
        assert.deepEqual(refused, []);
        await page.close();
      } finally {
        portal.close();
      }
    });
  } finally {
    await browser.close();
    await stop(server);
  }
});

test.after(() => {
  for (const dir of temporary) rmSync(dir, {recursive: true, force: true});
});
