// The same steps in each browser engine (chromium, firefox, webkit), through engine-drivers.mjs:
//   node engines_test.mjs BUILD_WEB_DIR ENGINE...
// Boot to the menu, a real touch on Play into Level1 drawn on a software rasteriser's lighter
// tier without multisampling, the page hidden pausing the level, the level left through its
// pause menu kept as a run, stored values and that run kept across a reload, and the run's link
// re-simulated bit for bit in the same engine. Everything is read from the page (window.zdrive), as WebKit forwards no console under
// automation. Firefox needs a display (xvfb-run).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {kEngines} from './engine-drivers.mjs';
import {serve} from './serve.mjs';

const [webDir, ...engines] = process.argv.slice(2);
if (!webDir || !engines.length || engines.some((e) => !kEngines[e])) {
  console.error(`usage: engines_test.mjs BUILD_WEB_DIR ENGINE... (of ${Object.keys(kEngines).join(', ')})`);
  process.exit(2);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's page behind one driver: its trace read from window.zdrive.trace().
class Game {
  constructor(driver) {
    this.driver = driver;
    this.trace = [];
  }
  async load(url) {
    await this.driver.goto(url);
    this.trace = [];
  }
  async readTrace() {
    const lines = await this.driver.evaluate((from) => (window.zdrive ? window.zdrive.trace().slice(from) : []), this.trace.length);
    this.trace.push(...lines.map((line) => JSON.parse(line)));
    return this.trace;
  }
  // The first value of `find()` that is not null/undefined/false, asked every 100 ms.
  async waitFor(what, find, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await find();
      if (v !== undefined && v !== null && v !== false) return v;
      if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s; last trace: ${JSON.stringify(this.trace.slice(-3))}`);
      await sleep(100);
    }
  }
  event(name, fields = {}, after = 0) {
    return this.trace.slice(after).find((e) => e.event === name && Object.entries(fields).every(([k, v]) => e[k] === v));
  }
  waitForEvent(name, fields = {}, seconds = 60, after = 0) {
    return this.waitFor(`trace ${name} ${JSON.stringify(fields)}`, async () => {
      await this.readTrace();
      return this.event(name, fields, after);
    }, seconds);
  }
  rect(name) {
    return this.driver.evaluate((n) => window.zdrive.rect(n), name);
  }
  stored(key) {
    return this.driver.evaluate((k) => window.zdrive.stored(k), key);
  }
  // A touch at the centre of `name` once it rests inside the page (the same rect for half a second).
  async tap(name, seconds = 30) {
    let since = 0, last = null;
    const r = await this.waitFor(`UI object ${name} at rest on the screen`, async () => {
      const [now, width, height] = await this.driver.evaluate((n) => [window.zdrive.rect(n), innerWidth, innerHeight], name);
      const inside = now && now.x >= 0 && now.y >= 0 && now.x + now.w <= width && now.y + now.h <= height;
      const same = inside && last && ['x', 'y', 'w', 'h'].every((k) => Math.abs(now[k] - last[k]) < 0.5);
      if (!same) since = Date.now();
      last = now;
      return same && Date.now() - since >= 500 ? now : null;
    }, seconds);
    await this.driver.tap(r.x + r.w / 2, r.y + r.h / 2);
    return r;
  }
}

// The game's WebGL context as it was made, and whether any of its programs samples the shadow
// map (the full look does; the lighter tier of a software rasteriser does not).
function drawing() {
  const gl = document.getElementById('canvas').getContext('webgl2');
  const uniforms = (p) => {
    const names = [];
    for (let i = 0; i < gl.getProgramParameter(p, gl.ACTIVE_UNIFORMS); ++i) names.push(gl.getActiveUniform(p, i).name);
    return names;
  };
  const programs = (window.GL ? GL.programs : []).filter((p) => p && gl.isProgram(p)).map(uniforms);
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return {
    renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '',
    antialias: gl.getContextAttributes().antialias,
    samples: gl.getParameter(gl.SAMPLES),
    scenePrograms: programs.filter((names) => names.includes('u_fogColor')).length,
    shadowMapped: programs.some((names) => names.includes('u_shadowMap')),
  };
}

const server = await serve(webDir);

for (const engine of engines) {
  test(`the game in ${engine}`, {timeout: 300000}, async (t) => {
    const profile = mkdtempSync(path.join(tmpdir(), `zdrive-${engine}-profile-`));
    const driver = await kEngines[engine](profile);
    const game = new Game(driver);
    const url = `${server.url}?trace=1`;
    let keptLink;
    try {
      await t.test('boot reaches the menu', async () => {
        await game.load(url);
        await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
        assert.equal(await driver.evaluate(() => window.zdrive.scene()), 'Menu');
        assert.equal(await driver.evaluate(() => document.getElementById('loading').hidden), true);
        assert.equal(await driver.evaluate(() => window.zdrive.trace()[0]),
                     '{"t":0.0,"frame":0,"event":"scene_loaded","scene":"Boot"}');
      });

      await t.test('a touch on Play leads through the loading screen into Level1', async () => {
        await driver.evaluate(() => {
          window.touchesSeen = [];
          for (const type of ['touchstart', 'touchend'])
            document.addEventListener(type, (e) => touchesSeen.push(`${type} ${e.changedTouches.length}`), true);
        });
        await game.tap('Play');
        await game.waitForEvent('scene_loaded', {scene: 'Loading'}, 30);
        assert.deepEqual(await driver.evaluate(() => window.touchesSeen), ['touchstart 1', 'touchend 1'], 'a touch, not a mouse');
        await game.tap('AdClose');  // the house card that follows the first Play
        await game.waitForEvent('scene_loaded', {scene: 'Level1'}, 60);
        assert.equal(await driver.evaluate(() => window.zdrive.scene()), 'Level1');
      });

      await t.test('the software rasteriser draws the lighter tier without multisampling', async (s) => {
        const gl = await driver.evaluate(drawing);
        s.diagnostic(`renderer: ${gl.renderer}`);
        assert.ok(gl.scenePrograms > 0, `no scene program among the game's: ${JSON.stringify(gl)}`);
        assert.deepEqual({antialias: gl.antialias, samples: gl.samples, shadowMapped: gl.shadowMapped},
                         {antialias: false, samples: 0, shadowMapped: false}, `renderer "${gl.renderer}"`);
      });

      await t.test('hiding the page pauses the level; coming back shows the pause menu', async () => {
        const before = (await game.readTrace()).length;
        // A WebDriver session talks to the page in front only: the trace is read once it is back.
        await driver.hide();
        await sleep(1000);
        await driver.show();
        await game.waitForEvent('time_scale', {value: 0}, 10, before);
        assert.ok((await game.waitFor('the pause menu', () => game.rect('Resume'), 10)).w > 0);
      });

      await t.test('leaving the level through its pause menu keeps its run', async () => {
        await game.tap('Home');
        // Leaving may show a house card first.
        const card = await game.waitFor('the menu or a card', async () =>
          (await game.rect('AdClose')) || (await driver.evaluate(() => window.zdrive.scene())) === 'Menu', 30);
        if (card !== true) await game.tap('AdClose');
        await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 60);
        keptLink = await game.waitFor('the kept run', () => driver.evaluate(() => window.zdrive.runLink('last')), 10);
        assert.match(keptLink, /^#run=[A-Za-z0-9_-]+$/);
      });

      await t.test('stored values survive a reload', async () => {
        const coins = await game.stored('TotalCoins');
        const played = await game.stored('menufirsrtime');
        assert.notEqual(coins, null);
        assert.notEqual(played, null, 'Play stores that the menu was left once');
        await sleep(500);  // the store's copy to IndexedDB
        await game.load(url);
        await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
        assert.equal(await game.stored('menufirsrtime'), played);
        assert.equal(await game.stored('TotalCoins'), coins);
        assert.equal(game.event('store_set', {key: 'menufirsrtime'}), undefined, 'read back, not written again');
      });

      await t.test('the kept run outlives the reload and replays bit for bit in this engine', async () => {
        assert.equal(await driver.evaluate(() => window.zdrive.runLink('last')), keptLink);
        await game.load(`${server.url}?headless=1${keptLink}`);
        const exit = await game.waitFor('the headless replay\'s end', () => driver.evaluate(() => window.zdrive && window.zdrive.headlessExit), 120);
        assert.equal(exit, 0, 'every checkpoint reproduced');
      });
    } finally {
      await driver.close();
      rmSync(profile, {recursive: true, force: true});
    }
  });
}

test.after(() => server.close());
