// Debian's chromium driven through puppeteer-core, and the game's page in it: the console's
// trace lines collected as they come, window.zdrive's answers, real touches.
import puppeteer from 'puppeteer-core';

export const kChromium = process.env.ZDRIVE_CHROMIUM || '/usr/bin/chromium';

// A headless chromium on SwiftShader keeping its profile (and so IndexedDB) in `userDataDir`.
export function launchBrowser(userDataDir, extraArgs = []) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${userDataDir}`, ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  return puppeteer.launch({executablePath: kChromium, headless: true, args, protocolTimeout: 120000});
}

export const kPhoneLandscape = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                isLandscape: true};

export class GamePage {
  constructor(page) {
    this.page = page;
    this.trace = [];     // parsed trace events, in order
    this.console = [];   // every console message: {type, text}
    this.waiters = new Set();
    page.on('console', (message) => {
      const text = message.text();
      this.console.push({type: message.type(), text});
      if (text.startsWith('trace ')) this.trace.push(JSON.parse(text.slice(6)));
      for (const w of this.waiters) w();
    });
    page.on('pageerror', (e) => this.console.push({type: 'pageerror', text: String(e)}));
  }

  static async open(browser, viewport = kPhoneLandscape) {
    const page = await browser.newPage();
    await page.emulate({viewport, userAgent: await browser.userAgent()});
    return new GamePage(page);
  }

  // Loads the game with `query` (query parameters: an object, or a string as it stands in the
  // address, a "#…" fragment at its end included); the trace starts afresh.
  async load(baseUrl, query = {}) {
    this.trace = [];
    this.console = [];
    const url = new URL(baseUrl);
    const text = typeof query === 'string' ? query : new URLSearchParams(query).toString();
    const hash = text.indexOf('#');
    url.search = hash < 0 ? text : text.slice(0, hash);
    url.hash = hash < 0 ? '' : text.slice(hash);
    // Only the fragment changed: a navigation would not reload the page.
    if (url.href.split('#')[0] === this.page.url().split('#')[0] && hash >= 0) await this.page.goto('about:blank');
    try {
      await this.page.goto(url.href, {waitUntil: 'load'});
    } catch (e) {
      // A level left a moment ago takes its own history entry back, which cuts a load short.
      if (!/ERR_ABORTED/.test(String(e))) throw e;
      await this.page.goto(url.href, {waitUntil: 'load'});
    }
  }

  // Resolves with the first value of `find()` that is not undefined/null/false, checked at each
  // console message and every 100 ms; rejects after `seconds` with `what` in the message.
  waitFor(what, find, seconds = 60) {
    return new Promise((resolve, reject) => {
      let timer, poll;
      const done = () => {
        clearTimeout(timer);
        clearInterval(poll);
        this.waiters.delete(check);
      };
      let busy = false;  // one look at a time: console messages come faster than a page query
      const check = async () => {
        if (busy) return;
        busy = true;
        try {
          const v = await find();
          if (v !== undefined && v !== null && v !== false) {
            done();
            resolve(v);
          }
        } catch (e) {
          done();
          reject(e);
        } finally {
          busy = false;
        }
      };
      timer = setTimeout(() => {
        done();
        reject(new Error(`no ${what} within ${seconds} s; last trace: ${JSON.stringify(this.trace.slice(-3))}`));
      }, seconds * 1000);
      poll = setInterval(check, 100);
      this.waiters.add(check);
      check();
    });
  }

  event(name, fields = {}, after = 0) {
    return this.trace.slice(after).find((e) => e.event === name && Object.entries(fields).every(([k, v]) => e[k] === v));
  }
  waitForEvent(name, fields = {}, seconds = 60, after = 0) {
    return this.waitFor(`trace ${name} ${JSON.stringify(fields)}`, () => this.event(name, fields, after), seconds);
  }

  rect(name) {
    return this.page.evaluate((n) => window.zdrive.rect(n), name);
  }
  stored(key) {
    return this.page.evaluate((k) => window.zdrive.stored(k), key);
  }
  // A real touch at the centre of the UI object `name`, once it has come to rest on the screen
  // (buttons slide in, and a spring stands still for a moment at its turn): the same rect for
  // half a second.
  async tap(name, seconds = 30) {
    const view = this.page.viewport();
    let since = 0, last = null;
    const r = await this.waitFor(`UI object ${name} at rest on the screen`, async () => {
      const now = await this.rect(name);
      const inside = now && now.x >= 0 && now.y >= 0 && now.x + now.w <= view.width && now.y + now.h <= view.height;
      const same = inside && last && ['x', 'y', 'w', 'h'].every((k) => Math.abs(now[k] - last[k]) < 0.5);
      if (!same) since = Date.now();
      last = now;
      return same && Date.now() - since >= 500 ? now : null;
    }, seconds);
    await this.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    return r;
  }
}
