// The page keeps the level runs it plays, and they replay on both builds:
//   node kept_runs_test.mjs BUILD_WEB_DIR DESKTOP_ZDRIVE
// Level1 is played in the page (real time, the autopilot) to its win; window.zdrive.runLink then
// gives its "#run=…" fragment, kept across a reload. The desktop build re-simulates it headless
// (exit 0), and the page reproduces every checkpoint both as a headless run (headless=1) and
// watched as a player would open the link.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {GamePage, launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir, desktop] = process.argv.slice(2);
if (!webDir || !desktop) {
  console.error('usage: kept_runs_test.mjs BUILD_WEB_DIR DESKTOP_ZDRIVE');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const autopilot = readFileSync(path.join(here, '../scripts/autopilot_level.txt'), 'utf8');

const server = await serve(webDir);
const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-web-runs-'));
const browser = await launchBrowser(profile);
const settled = (game) => game.page.evaluate(() => navigator.locks.request('zdrive-progress', () => {}));
const linkOf = (game, which) => game.page.evaluate((w) => window.zdrive.runLink(w), which);

test('a run played in the page is kept and replays on both builds', {timeout: 900000}, async (t) => {
  const game = await GamePage.open(browser);
  let link;

  await t.test('nothing is kept before a level is played', async () => {
    await game.load(server.url, {trace: '1'});
    await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
    assert.equal(await linkOf(game, 'last'), null);
    assert.equal(await linkOf(game, 'best:Level1'), null);
  });

  await t.test('Level1 won in the page is kept as its last and best run', async () => {
    await game.load(server.url, {trace: '1', seed: '1', scene: 'Level1', script: autopilot});
    await game.waitForEvent('scene_loaded', {scene: 'Win'}, 400);
    link = await game.waitFor('the kept run', () => linkOf(game, 'last'), 10);
    assert.match(link, /^#run=[A-Za-z0-9_-]+$/);
    assert.ok(link.length <= 4000, `${link.length} characters`);
    t.diagnostic(`the kept run's link: ${link.length} characters`);
    assert.equal(await linkOf(game, 'best:Level1'), link);
    await settled(game);
  });

  await t.test('the kept run outlives a reload', async () => {
    await game.load(server.url, {trace: '1'});
    await game.waitForEvent('scene_loaded', {scene: 'Menu'}, 120);
    assert.equal(await linkOf(game, 'last'), link);
  });

  await t.test('the desktop re-simulates it bit for bit', () => {
    const run = spawnSync(desktop, ['--headless', '--replay', link], {encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
  });

  await t.test('a headless page run reproduces it', async () => {
    await game.load(server.url, `headless=1&trace=1${link}`);
    const exit = await game.waitFor('the headless replay\'s end', () => game.page.evaluate(() => window.zdrive.headlessExit), 300);
    const said = game.console.filter((m) => m.text.includes('replay')).map((m) => m.text);
    assert.equal(exit, 0, said.join('\n'));
  });

  await t.test('watched from the link, every checkpoint comes back', async () => {
    await game.load(server.url, link);
    const verdict = await game.waitFor('the watch\'s end',
      async () => (await game.page.evaluate(() => window.zdrive.replay()))?.finished && game.page.evaluate(() => window.zdrive.replay()), 400);
    assert.equal(verdict.firstDifference, null, JSON.stringify(verdict));
    assert.equal(verdict.reproduced, true, JSON.stringify(verdict));
    assert.ok(game.console.some((m) => /^zdrive: replay reproduced all \d+ checkpoints$/.test(m.text)));
  });

  await t.test('the watch\'s end offers its ghost, and the race is a level of the player\'s own', async () => {
    await game.tap('Race');
    await game.waitFor('the race in Level1', async () => (await game.page.evaluate(() => window.zdrive.scene())) === 'Level1', 120);
    assert.equal(await game.page.evaluate(() => window.zdrive.replay()), null);
  });
});

test.after(async () => {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
});
