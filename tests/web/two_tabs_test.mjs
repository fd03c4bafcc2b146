// Two tabs of the browser build on one store (one profile, so one IndexedDB):
//   node two_tabs_test.mjs BUILD_WEB_DIR OUT_DIR
// Tab A waits on the menu, hidden and so frozen with the total it read, while tab B earns coins in
// Level1; back in front, A sees B's total within a second or two and buys a character. Both
// changes survive in both tabs after a reload. Screenshots go to OUT_DIR.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {GamePage, launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: two_tabs_test.mjs BUILD_WEB_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});
const here = path.dirname(fileURLToPath(import.meta.url));
const autopilot = readFileSync(path.join(here, '../scripts/autopilot_level.txt'), 'utf8');
const kCharacterPrice = 1500;

const server = await serve(webDir);
const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-tabs-'));
const browser = await launchBrowser(profile);

// Resolves once every exchange of the store the tab has started is over: they queue on the lock.
const settled = (game) => game.page.evaluate(() => navigator.locks.request('zdrive-progress', () => {}));

test('two tabs on one store keep each other\'s changes', {timeout: 600000}, async (t) => {
  const a = await GamePage.open(browser);
  const b = await GamePage.open(browser);
  let total;  // what B's coins brought the total to

  await t.test('tab A stores the starting coins', async () => {
    await a.page.bringToFront();
    await a.load(server.url, {trace: '1'});
    await a.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
    assert.equal(await a.waitFor('the default total', async () => (await a.stored('TotalCoins')) === 2000, 10), true);
    await settled(a);
  });

  await t.test('tab B earns coins while tab A is hidden', async () => {
    await b.page.bringToFront();  // A is hidden now: its frames, and so its reads of the store, stop
    await b.load(server.url, {trace: '1', seed: '1', scene: 'Level1', script: autopilot});
    await b.waitForEvent('scene_loaded', {scene: 'Level1'}, 120);
    const strike = await b.waitForEvent('store_set', {key: 'TotalCoins'}, 120);
    assert.ok(strike.value > 2000, `B read the total A stored: ${strike.value}`);
    await a.page.bringToFront();
    await b.waitForEvent('time_scale', {value: 0}, 10);  // hidden, B's level stands still
    await settled(b);
    total = await b.stored('TotalCoins');
  });

  await t.test('back in front, tab A sees B\'s total and spends on top of it', async () => {
    await a.waitFor(`A reading B's total ${total}`, async () => (await a.stored('TotalCoins')) === total, 5);
    await a.tap('Characters');
    await a.tap('RightArrow');
    await a.tap('bike2');
    await a.tap('Buy1');
    await a.waitFor('the purchase stored', async () => (await a.stored('BikeBuy1')) === 1, 10);
    assert.equal(await a.stored('TotalCoins'), total - kCharacterPrice);
    await settled(a);
    writeFileSync(path.join(outDir, 'two-tabs-a.png'), await a.page.screenshot({type: 'png'}));
  });

  await t.test('after a reload both tabs hold both changes', async () => {
    for (const game of [a, b]) {
      await game.page.bringToFront();
      await game.load(server.url, {trace: '1'});
      await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
      assert.equal(await game.stored('TotalCoins'), total - kCharacterPrice);
      assert.equal(await game.stored('BikeBuy1'), 1);
    }
  });
});

test.after(async () => {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
});
