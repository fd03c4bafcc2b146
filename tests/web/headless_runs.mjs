// Headless runs of the browser build in headless chromium, each a page load with the address's
// query, its trace lines (the console's "trace …") written as OUT_DIR/NAME.trace, byte for byte as
// the desktop's --trace writes them:
//   node headless_runs.mjs BUILD_WEB_DIR OUT_DIR NAME=QUERY…      (QUERY holds headless=1&trace=1)
// A QUERY may end in a "#run=…" fragment (a replay). With record=1 the recorded run's link goes to
// OUT_DIR/NAME.link; the other console lines to OUT_DIR/NAME.log.
// Exit 0 when every run ended (its exit code in OUT_DIR/NAME.exit), 1 when one did not.
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';

import {launchBrowser} from './game-page.mjs';
import {serve} from './serve.mjs';

const [webDir, outDir, ...runs] = process.argv.slice(2);
if (!webDir || !outDir || !runs.length || runs.some((r) => !r.includes('='))) {
  console.error('usage: headless_runs.mjs BUILD_WEB_DIR OUT_DIR NAME=QUERY...');
  process.exit(2);
}
mkdirSync(outDir, {recursive: true});

const kEnded = /^zdrive: headless run ended \(exit (-?\d+)\)$/;
const server = await serve(webDir);
const profile = mkdtempSync(path.join(tmpdir(), 'zdrive-headless-profile-'));
const browser = await launchBrowser(profile);
let status = 0;
try {
  for (const run of runs) {
    const name = run.slice(0, run.indexOf('='));
    const query = run.slice(run.indexOf('=') + 1);
    const page = await browser.newPage();
    const lines = [], said = [];
    let link = null;
    const started = Date.now();
    const ended = new Promise((resolve) => {
      page.on('console', (message) => {
        const text = message.text();
        if (text.startsWith('trace ')) return void lines.push(text.slice(6));
        said.push(text);
        const recorded = /^zdrive: recorded (#run=\S+)$/.exec(text);
        if (recorded) link = recorded[1];
        const end = kEnded.exec(text);
        if (end) resolve(Number(end[1]));
        else if (message.type() === 'error') resolve(`error: ${text}`);
      });
      page.on('pageerror', (e) => resolve(`page error: ${e}`));
    });
    const url = new URL(server.url);
    const hash = query.indexOf('#');
    url.search = hash < 0 ? query : query.slice(0, hash);
    if (hash >= 0) url.hash = query.slice(hash);
    await page.goto(url.href, {waitUntil: 'load'});
    const timeout = new Promise((resolve) => setTimeout(() => resolve('no end within 600 s'), 600000));
    const exit = await Promise.race([ended, timeout]);
    writeFileSync(path.join(outDir, `${name}.trace`), lines.map((l) => `${l}\n`).join(''));
    writeFileSync(path.join(outDir, `${name}.exit`), `${exit}\n`);
    writeFileSync(path.join(outDir, `${name}.log`), said.map((l) => `${l}\n`).join(''));
    if (link) writeFileSync(path.join(outDir, `${name}.link`), `${link}\n`);
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    if (typeof exit !== 'number') {
      console.error(`headless_runs: ${name}: ${exit}`);
      status = 1;
    } else {
      console.error(`headless_runs: ${name}: exit ${exit}, ${lines.length} trace lines in ${seconds} s`);
    }
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
process.exit(status);
