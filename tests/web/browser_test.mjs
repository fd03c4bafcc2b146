// The browser build in headless chromium at a phone's landscape viewport with touch:
//   node browser_test.mjs BUILD_WEB_DIR OUT_DIR
// Boot to the menu, a real touch on Play through the loading screen into Level1, a drawn frame,
// the page hidden pausing the level, the phone turned, a stored value surviving a reload, and
// bad query values refused. Screenshots go to OUT_DIR.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {GamePage, kPhoneLandscape, launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: browser_test.mjs BUILD_WEB_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Distinct colours (4 bits a channel) of a PNG and the share of the commonest, decoded by the
// browser itself.
async function colourCount(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return {colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4)};
  }, png.toString('base64'));
}

async function screenshot(game, name) {
  const png = await game.page.screenshot({type: 'png'});
  writeFileSync(path.join(outDir, `${name}.png`), png);
  return png;
}

const shown = (page, selector) =>
  page.$eval(selector, (e) => !e.hidden && getComputedStyle(e).display !== 'none');

const server = await serve(webDir);
const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-profile-'));
let browser = await launchBrowser(profile);
let game = await GamePage.open(browser);

test('the game in a phone browser', {timeout: 600000}, async (t) => {
  let level;  // the trace index where Level1 was loaded
  await t.test('boot reaches the menu', async () => {
    await game.load(server.url, {trace: '1'});
    await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
    assert.equal(await shown(game.page, '#loading'), false, 'the loading card still covers the game');
    assert.equal(await shown(game.page, '#error'), false);
    // Byte for byte as --trace writes it.
    assert.equal(game.console.find((m) => m.text.startsWith('trace ')).text,
                 'trace {"t":0.0,"frame":0,"event":"scene_loaded","scene":"Boot"}');
  });

  await t.test('a touch on Play leads through the loading screen into Level1', async () => {
    const play = await game.tap('Play');
    assert.ok(play.w > 0 && play.h > 0);
    await game.waitForEvent('scene_loaded', {scene: 'Loading'}, 30);
    await game.tap('AdClose');  // the house card that follows the first Play
    level = (await game.waitFor('Level1', () => {
      const i = game.trace.findIndex((e) => e.event === 'scene_loaded' && e.scene === 'Level1');
      return i >= 0 ? i : null;
    }, 60));
    assert.equal(game.trace.findIndex((e) => e.event === 'scene_loaded' && e.scene === 'Loading') < level, true);
  });

  await t.test('the canvas shows a drawn frame of the level', async () => {
    await sleep(1500);  // the level's camera settles
    const stats = await colourCount(game.page, await screenshot(game, 'level1-844x390'));
    assert.ok(stats.colours >= 24, `only ${stats.colours} distinct colours`);
    assert.ok(stats.commonest < 0.8, `one colour covers ${Math.round(100 * stats.commonest)}% of the frame`);
  });

  await t.test('a software renderer draws the canvas without multisampling, as a window does', async () => {
    const gl = await game.page.evaluate(() => {
      const g = document.getElementById('canvas').getContext('webgl2');  // the game's own context
      const info = g.getExtension('WEBGL_debug_renderer_info');
      return {renderer: info ? g.getParameter(info.UNMASKED_RENDERER_WEBGL) : '',
              antialias: g.getContextAttributes().antialias, samples: g.getParameter(g.SAMPLES)};
    });
    assert.match(gl.renderer, /SwiftShader/, 'the tests run on SwiftShader');
    assert.deepEqual({antialias: gl.antialias, samples: gl.samples}, {antialias: false, samples: 0});
  });

  await t.test('hiding the page pauses the level; coming back shows the pause menu', async () => {
    const before = game.trace.length;
    const other = await browser.newPage();
    await other.bringToFront();
    await game.waitForEvent('time_scale', {value: 0}, 10, before);
    const paused = game.trace.length;
    await sleep(500);
    await game.page.bringToFront();
    await other.close();
    const resume = await game.waitFor('the pause menu', () => game.rect('Resume'), 10);
    assert.ok(resume.w > 0);
    await sleep(500);
    const later = game.trace.slice(paused).filter((e) => e.event === 'time_scale');
    assert.ok(later.every((e) => e.value === 0), `the level ran on: ${JSON.stringify(later)}`);
    await screenshot(game, 'level1-paused');
  });

  await t.test('in portrait the game is covered by the turn-your-phone card', async () => {
    await game.page.setViewport({...kPhoneLandscape, width: 390, height: 844, isLandscape: false});
    await game.waitFor('the turn card', () => shown(game.page, '#turn'), 5);
    await screenshot(game, 'portrait');
    await game.page.setViewport({...kPhoneLandscape, width: 800, height: 360});  // 20:9
    await game.waitFor('the card gone', async () => !(await shown(game.page, '#turn')), 5);
    // The game follows the new size: the pause menu lies inside the new viewport.
    const resume = await game.waitFor('Resume inside 800x360', async () => {
      const r = await game.rect('Resume');
      return r && r.x + r.w <= 800 && r.y + r.h <= 360 ? r : null;
    }, 10);
    assert.ok(resume.w > 0);
    await screenshot(game, 'level1-paused-800x360');
  });

  await t.test('a stored value survives a reload and a browser restart', async () => {
    const coins = await game.stored('TotalCoins');
    const played = await game.stored('menufirsrtime');
    assert.notEqual(coins, null);
    assert.notEqual(played, null, 'Play stores that the menu was left once');
    assert.equal(await game.stored('no such key'), null);
    const readBack = async () => {
      await game.load(server.url, {trace: '1'});
      await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
      assert.equal(await game.stored('menufirsrtime'), played);
      assert.equal(await game.stored('TotalCoins'), coins);
      assert.equal(game.event('store_set', {key: 'menufirsrtime'}), undefined, 'read back, not written again');
    };
    await game.page.setViewport(kPhoneLandscape);
    await readBack();
    await browser.close();
    browser = await launchBrowser(profile);
    game = await GamePage.open(browser);
    await readBack();
    await game.waitForEvent('tween_end', {object: 'Canvas/More'}, 20);  // the last button to slide in
    await screenshot(game, 'menu-844x390');
  });

  await t.test('the menu at 4:3', async () => {
    await game.page.setViewport({...kPhoneLandscape, width: 1024, height: 768, deviceScaleFactor: 2});
    await game.waitFor('Play inside 1024x768', async () => {
      const r = await game.rect('Play');
      return r && r.y + r.h <= 768 && r.x >= 0 && r.x + r.w <= 1024 ? r : null;
    }, 10);
    await sleep(300);
    const stats = await colourCount(game.page, await screenshot(game, 'menu-1024x768'));
    assert.ok(stats.colours >= 24, `only ${stats.colours} distinct colours`);
    await game.page.setViewport(kPhoneLandscape);
  });

  await t.test('a script from the query drives the game', async () => {
    await game.load(server.url, {trace: '1', seed: '2', scene: 'Level1', script: 'at 1 key escape  # pause'});
    await game.waitForEvent('scene_loaded', {scene: 'Level1'}, 120);
    await game.waitForEvent('time_scale', {value: 0}, 20);
    assert.ok(await game.waitFor('the pause menu', () => game.rect('Resume'), 10));
  });

  await t.test('a bad query value or script shows its one error and the game does not start', async () => {
    const cases = [
      {query: 'seed=twelve', error: /^zdrive: --seed needs a whole number .*"twelve"/},
      {query: 'scene=..%2FMenu', error: /^zdrive: no scene named "\.\.\/Menu"/},
      {query: `script=${encodeURIComponent('at 1 tap Play\nat soon key escape')}`, error: /^zdrive: script:2: /},
      {query: 'trace=yes', error: /^zdrive: trace needs 1/},
      {query: 'seed=1&seed=2', error: /^zdrive: seed is given 2 times/},
      {query: 'headless=yes', error: /^zdrive: headless needs 1 \(or 0\), not "yes"/},
      {query: 'fps=30', error: /^zdrive: fps needs headless=1/},
      {query: 'headless=1&body_hashes=0', error: /^zdrive: --body-hashes needs a whole number from 1 to 1000000/},
      {query: 'lang=klingon', error: /^zdrive: --lang: no language "klingon"/},
    ];
    for (const c of cases) {
      await game.load(server.url, c.query.startsWith('trace=') ? c.query : `trace=1&${c.query}`);
      const message = await game.waitFor(`the error of ${JSON.stringify(c.query)}`, async () =>
        (await shown(game.page, '#error')) && game.page.$eval('#error .message', (e) => e.textContent), 60);
      assert.match(message, c.error);
      assert.ok(!message.includes('\n'), 'one line');
      assert.ok(game.console.some((m) => m.type === 'error' && m.text === message), 'the same line in the console');
      await sleep(300);
      assert.equal(game.event('scene_loaded'), undefined, 'no scene was loaded');
    }
    await screenshot(game, 'error');
  });
});

test.after(async () => {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
});
