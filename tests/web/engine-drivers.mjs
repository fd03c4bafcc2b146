// One way to drive the game's page in each browser engine: chromium and firefox-esr through
// puppeteer-core (CDP and WebDriver BiDi), WebKitGTK's MiniBrowser through WebKitWebDriver
// (classic W3C WebDriver, selenium-webdriver). Each answers the same few calls: open a URL, run a
// function in the page, touch a point, hide the page and show it again, close.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import puppeteer from 'puppeteer-core';
import {Builder} from 'selenium-webdriver';

import {launchBrowser} from './game-page.mjs';

export const kFirefox = process.env.ZDRIVE_FIREFOX || '/usr/bin/firefox-esr';
export const kWebKitDriver = process.env.ZDRIVE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const kMiniBrowser = process.env.ZDRIVE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// A phone's landscape page in CSS pixels.
const kSize = {width: 844, height: 390};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class PuppeteerDriver {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
  }
  static async open(browser) {
    const page = await browser.newPage();
    await page.setViewport({...kSize, deviceScaleFactor: 1, hasTouch: true, isLandscape: true});
    return new PuppeteerDriver(browser, page);
  }
  goto(url) {
    return this.page.goto(url, {waitUntil: 'load'});
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }
  // Another tab in front hides this one.
  async hide() {
    this.other = await this.browser.newPage();
    await this.other.bringToFront();
  }
  async show() {
    await this.page.bringToFront();
    await this.other.close();
  }
  close() {
    return this.browser.close();
  }
}

class SeleniumDriver {
  constructor(driver, process) {
    this.driver = driver;
    this.process = process;
  }
  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }
  goto(url) {
    return this.driver.get(url);
  }
  // WebKitGTK's driver turns a W3C touch pointer into mouse events (GTK has no touch device
  // under Xvfb), so the touch is WebKit's own TouchEvent pair, dispatched at the point.
  tap(x, y) {
    return this.driver.executeAsyncScript(`
      const [x, y, done] = arguments;
      const target = document.elementFromPoint(x, y);
      const touch = document.createTouch(window, target, 1, x + scrollX, y + scrollY, screenX + x, screenY + y);
      const send = (type, touches) => target.dispatchEvent(new TouchEvent(type, {
        touches, targetTouches: touches, changedTouches: document.createTouchList(touch), bubbles: true, cancelable: true}));
      send('touchstart', document.createTouchList(touch));
      setTimeout(() => {
        send('touchend', document.createTouchList());
        done();
      }, 50);`, x, y);
  }
  // MiniBrowser keeps a page in a tab behind another one visible: the window is minimised.
  async hide() {
    this.rect = await this.driver.manage().window().getRect();
    await this.driver.manage().window().minimize();
  }
  show() {
    return this.driver.manage().window().setRect(this.rect);
  }
  async close() {
    try {
      await this.driver.quit();
    } finally {
      this.process.kill();
    }
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function openWebKit() {
  const port = await freePort();
  const child = spawn(kWebKitDriver, [`--port=${port}`, '--host=127.0.0.1'], {stdio: ['ignore', 'ignore', 'inherit']});
  const capabilities = {
    'browserName': 'MiniBrowser',
    'webkitgtk:browserOptions': {
      binary: kMiniBrowser,
      args: ['--automation', '--enable-webgl=true', '--enable-fullscreen=true'],
    },
  };
  let driver, failure;
  for (let attempt = 0; attempt < 50 && !driver; ++attempt) {  // the driver listens after a moment
    try {
      driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
    } catch (e) {
      failure = e;
      await sleep(200);
    }
  }
  if (!driver) {
    child.kill();
    throw failure;
  }
  const self = new SeleniumDriver(driver, child);
  // The window's size that gives the page a phone's landscape size (the window has its frame).
  await driver.manage().window().setRect(kSize);
  const inner = await self.evaluate(() => ({width: innerWidth, height: innerHeight}));
  await driver.manage().window().setRect({width: 2 * kSize.width - inner.width, height: 2 * kSize.height - inner.height});
  return self;
}

// The engines by name; each opens a fresh browser, keeping its own profile in `profileDir`
// where it takes one.
export const kEngines = {
  async chromium(profileDir) {
    return PuppeteerDriver.open(await launchBrowser(profileDir));
  },
  // Headless firefox has no WebGL 2 on these machines: it runs in a window (under Xvfb).
  async firefox(profileDir) {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: kFirefox, headless: false, userDataDir: profileDir, protocolTimeout: 120000,
      extraPrefsFirefox: {'media.autoplay.default': 0},
    });
    return PuppeteerDriver.open(browser);
  },
  webkit: openWebKit,
};

