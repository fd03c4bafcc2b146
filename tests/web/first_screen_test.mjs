// The first screen comes before the levels: the boot and the menu arrive with the first download,
// the levels and their sounds (zdrive-levels.js + .data) while the player is on the menu. A level
// chosen before they are in waits on the loading screen, and plays offline after the first visit.
//   node first_screen_test.mjs BUILD_WEB_DIR
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {GamePage, launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: first_screen_test.mjs BUILD_WEB_DIR');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kLevelFiles = /zdrive-levels\.(js|data)$/;
const fileOf = (url) => new URL(url).pathname.slice(1);
const sceneOf = (game) => game.page.evaluate(() => window.zdrive.scene());
const hasFile = (game, file) => game.page.evaluate((f) => !!Module.FS.analyzePath(f).exists, file);

async function stop(server) {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

// Play on the menu, through the first Play's house card, to the loading screen.
async function playLevel1(game) {
  await game.tap('Play');
  await game.waitFor('the loading screen', async () => (await sceneOf(game)) === 'Loading', 30);
  await game.tap('AdClose');
}
const inLevel = (game) => game.waitFor('a level', async () => {
  const scene = await sceneOf(game);
  return /^Level\d+$/.test(scene) ? scene : null;
}, 90);

test('the first screen comes before the levels, which come while the menu is up', {timeout: 600000}, async (t) => {
  const server = await serve(webDir);
  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-first-screen-'));
  const browser = await launchBrowser(profile);
  try {
    const game = await GamePage.open(browser);
    const requested = [];
    let release;
    const levelsHeld = new Promise((resolve) => (release = resolve));
    await game.page.setRequestInterception(true);
    const hold = async (request) => {
      requested.push(fileOf(request.url()));
      // The levels' data held back: the player is quicker than the link.
      if (fileOf(request.url()) === 'zdrive-levels.data') await levelsHeld;
      request.continue();
    };
    game.page.on('request', hold);
    // The frame that loads the menu writes its trace line before anything the next frame asks for.
    game.page.on('console', (m) => m.text().includes('"event":"scene_loaded","scene":"Menu"') && requested.push('(menu)'));

    await t.test('the menu shows with none of the levels fetched', async () => {
      await game.load(server.url, {trace: '1'});
      await game.waitFor('the menu', async () => (await sceneOf(game)) === 'Menu', 120);
      const before = requested.slice(0, requested.indexOf('(menu)'));
      for (const file of ['zdrive.js', 'zdrive.wasm', 'zdrive.data']) assert.ok(before.includes(file), `${file} comes first`);
      assert.deepEqual(before.filter((f) => kLevelFiles.test(f) || /Level\d/.test(f)), []);
      assert.equal(await hasFile(game, '/content/scenes/Level1.json'), false);
      assert.equal(await hasFile(game, '/content/audio/music.wav'), true, 'the menu has its music');
      await game.waitFor('the levels asked for', () => requested.includes('zdrive-levels.data'), 30);
    });

    await t.test('a level chosen before it has arrived waits on the loading screen, then plays', async () => {
      await playLevel1(game);
      await sleep(4000);  // longer than the loading screen's own wait
      assert.equal(await sceneOf(game), 'Loading');
      assert.equal(await game.page.evaluate(() => window.zdrive.levelsArrived()), false);
      release();
      assert.equal(await inLevel(game), 'Level1');
      assert.equal(await hasFile(game, '/content/audio/engine.wav'), true, 'the level has its sounds');
      const frames = game.trace.length;
      await sleep(1000);
      assert.equal(await sceneOf(game), 'Level1');
      assert.ok(game.trace.length >= frames);
      assert.deepEqual(game.console.filter((m) => m.type === 'error' || m.type === 'pageerror'), []);
    });

    await t.test('after the first visit a level loads offline', async () => {
      game.page.off('request', hold);
      await game.page.setRequestInterception(false);
      await game.waitFor('a controlling service worker', () => game.page.evaluate(() => !!navigator.serviceWorker.controller), 60);
      await game.waitFor('the levels in the worker\'s cache', () => game.page.evaluate(async () => {
        for (const name of await caches.keys())
          if (await (await caches.open(name)).match('zdrive-levels.data')) return true;
        return false;
      }), 60);
      const port = new URL(server.url).port;
      await stop(server);
      await game.load(`http://127.0.0.1:${port}/`, {trace: '1'});
      await game.waitFor('the menu', async () => (await sceneOf(game)) === 'Menu', 120);
      await game.waitFor('the levels', () => game.page.evaluate(() => window.zdrive.levelsArrived()), 60);
      await playLevel1(game);
      assert.match(await inLevel(game), /^Level\d+$/);
    });
  } finally {
    await browser.close();
    await stop(server).catch(() => {});
    rmSync(profile, {recursive: true, force: true});
  }
});

test('a run that starts in a level from the query has its level at once', {timeout: 300000}, async () => {
  const server = await serve(webDir);
  const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-first-screen-'));
  const browser = await launchBrowser(profile);
  try {
    const game = await GamePage.open(browser);
    await game.load(server.url, {scene: 'Level2', trace: '1'});
    await game.waitForEvent('scene_loaded', {scene: 'Level2'}, 120);
    assert.equal(game.trace.find((e) => e.event === 'scene_loaded').scene, 'Level2', 'the first scene');
  } finally {
    await browser.close();
    await stop(server);
    rmSync(profile, {recursive: true, force: true});
  }
});
