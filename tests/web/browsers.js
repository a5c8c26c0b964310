// The two browser engines the page's tests play it in, through puppeteer-core: Debian's headless
// Chromium over the DevTools protocol and Debian's headless Firefox ESR over WebDriver BiDi. Each
// browser gets a fresh home of its own (its profile, its configuration, its crash reports and
// its temporary files), removed when it closes, and its whole process group ends with it. A page opens addresses, evaluates, sends real keys, takes real screenshots in
// device pixels and waits on conditions by polling, never by sleeping before a look.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const images = require('./images.js');

const Engines = ['chromium', 'firefox'];
// How long a poll may wait for its condition before the case fails; conditions that hold come
// within a second on an idle machine, and this leaves room for a busy one.
const PollTimeoutMs = 60000;
const PollIntervalMs = 5;
// How long a browser may take to start, to load a page or to answer one command.
const ProtocolTimeoutMs = 120000;
const Viewport = { width: 800, height: 600, deviceScaleFactor: 1 };

// The keys the tests press, as each protocol names them. The DevTools protocol takes a key's
// code, its key and its key code; WebDriver takes one character, from which the browser derives
// the code (U+E058 and the like are the keypad's keys with NumLock off).
const DevToolsKeys = {
  Space: { key: ' ', keyCode: 32, text: ' ' },
  ArrowLeft: { key: 'ArrowLeft', keyCode: 37 },
  ArrowUp: { key: 'ArrowUp', keyCode: 38 },
  ArrowRight: { key: 'ArrowRight', keyCode: 39 },
  ArrowDown: { key: 'ArrowDown', keyCode: 40 },
  KeyF: { key: 'f', keyCode: 70, text: 'f' },
  Numpad4: { key: 'ArrowLeft', keyCode: 37, location: 3 },
  Numpad6: { key: 'ArrowRight', keyCode: 39, location: 3 },
  Numpad8: { key: 'ArrowUp', keyCode: 38, location: 3 },
  Numpad2: { key: 'ArrowDown', keyCode: 40, location: 3 },
};
const DevToolsModifiers = { Alt: 1, Control: 2, Meta: 4 };
const WebDriverKeys = {
  Space: ' ', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  KeyF: 'f', Numpad4: '\uE058', Numpad6: '\uE05A', Numpad8: '\uE059', Numpad2: '\uE05B',
  Alt: '\uE00A', Control: '\uE009', Meta: '\uE03D',
};

function launchEngine(engine, common, chromiumArgs, scripts) {
  if (engine === 'chromium') {
    const args = ['--disable-gpu', '--window-size=800,600', ...chromiumArgs];
    // Chromium's sandbox refuses to run as root, which CI containers often are.
    if (process.getuid() === 0) {
      args.push('--no-sandbox');
    }
    return puppeteer.launch({
      ...common, browser: 'chrome', args,
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    });
  }
  return puppeteer.launch({
    ...common, browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    extraPrefsFirefox: scripts ? {} : { 'javascript.enabled': false },
  });
}

class Browser {
  // engine: 'chromium' or 'firefox'; scripts false turns the pages' scripts off; chromiumArgs
  // change Chromium alone.
  static async launch(engine, { scripts = true, chromiumArgs = [] } = {}) {
    if (!Engines.includes(engine)) {
      throw new Error(`no such engine: ${engine}; engines: ${Engines.join(' ')}`);
    }
    const home = fs.mkdtempSync(path.join(os.tmpdir(), `platterun-${engine}-home-`));
    // No crash reporter: a crash shows in the case's failure, and its helpers stay out of the way.
    const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config'),
                  XDG_CACHE_HOME: path.join(home, 'cache'), TMPDIR: path.join(home, 'tmp'),
                  MOZ_CRASHREPORTER_DISABLE: '1' };
    fs.mkdirSync(env.TMPDIR);
    const common = { headless: true, defaultViewport: Viewport, protocolTimeout: ProtocolTimeoutMs,
                     timeout: ProtocolTimeoutMs, pipe: engine === 'chromium', env,
                     userDataDir: path.join(home, 'profile') };
    fs.mkdirSync(common.userDataDir);
    try {
      return new Browser(engine, await launchEngine(engine, common, chromiumArgs, scripts),
                         scripts, home);
    } catch (error) {
      fs.rmSync(home, { recursive: true, force: true, maxRetries: 5 });
      throw error;
    }
  }

  constructor(engine, browser, scripts, home) {
    this.engine = engine;
    this.browser = browser;
    this.scripts = scripts;
    this.home = home;
    this.pid = browser.process().pid;
  }

  async newPage() {
    const page = new Page(this, await this.browser.newPage());
    if (this.engine === 'chromium') {
      page.devTools = await page.page.createCDPSession();
      // Chromium turns scripts off page by page; Firefox, for the whole browser at its start.
      await page.page.setJavaScriptEnabled(this.scripts);
    }
    return page;
  }

  // Quits the browser, ends what is left of its process group (its content processes and
  // helpers), so that nothing writes into its home as it goes, and removes the home.
  async close() {
    try {
      await this.browser.close();
    } finally {
      try {
        process.kill(-this.pid, 'SIGKILL');
      } catch (error) {
        // The group has already gone.
      }
      fs.rmSync(this.home, { recursive: true, force: true, maxRetries: 5 });
    }
  }
}

class Page {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.errors = [];
    this.console = [];
    page.on('pageerror', error => this.errors.push(error));
    page.on('console', message => this.console.push(message.text()));
  }

  // Sizes the page's viewport in CSS pixels and its device pixels to each CSS pixel.
  async setViewport({ width, height, deviceScaleFactor }) {
    await this.page.setViewport({ width, height, deviceScaleFactor });
  }

  // Runs the script in every document the page loads from now on, before the document's own.
  async beforeLoad(source) {
    await this.page.evaluateOnNewDocument(source);
  }

  async close() {
    await this.page.close();
  }

  async bringToFront() {
    await this.page.bringToFront();
  }

  // Goes to the address and waits until its load event.
  async open(url) {
    await this.page.goto(url, { waitUntil: 'load', timeout: ProtocolTimeoutMs });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load', timeout: ProtocolTimeoutMs });
  }

  async evaluate(expression) {
    return this.page.evaluate(expression);
  }

  // Polls the expression until it gives a truthy value, and returns that value.
  async waitFor(expression, what = expression) {
    const until = Date.now() + PollTimeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) {
        return value;
      }
      if (Date.now() > until) {
        throw new Error(`timed out waiting for ${what}`);
      }
      await new Promise(resolve => setTimeout(resolve, PollIntervalMs));
    }
  }

  // A key as the keyboard sends it: type is keyDown or keyUp, code a DOM code (Space, ArrowLeft,
  // Numpad6 with NumLock off), modifiers the names of the keys held with it (Alt, Control, Meta).
  async key(type, code, modifiers = []) {
    if (this.devTools) {
      const k = DevToolsKeys[code];
      const bits = modifiers.reduce((sum, name) => sum | DevToolsModifiers[name], 0);
      await this.devTools.send('Input.dispatchKeyEvent', {
        type: type === 'keyUp' ? 'keyUp' : k.text ? 'keyDown' : 'rawKeyDown',
        code, key: k.key, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode,
        text: type === 'keyDown' && !bits ? k.text : undefined, modifiers: bits,
        location: k.location,
      });
      return;
    }
    // WebDriver's keyboard holds its modifiers from their press to their release.
    const keyboard = this.page.keyboard;
    if (type === 'keyDown') {
      for (const name of modifiers) {
        await keyboard.down(WebDriverKeys[name]);
      }
      await keyboard.down(WebDriverKeys[code]);
    } else {
      await keyboard.up(WebDriverKeys[code]);
      for (const name of modifiers) {
        await keyboard.up(WebDriverKeys[name]);
      }
    }
  }

  // The page's pixels in the rectangle of CSS pixels, as device pixels: {width, height, rgb}.
  // The browser is asked for the whole CSS pixels around it, and the rectangle's own device
  // pixels are cut out of that, so that a field placed at a fraction of a CSS pixel comes whole.
  async screenshot(box) {
    const ratio = await this.evaluate('window.devicePixelRatio');
    const clip = { x: Math.floor(box.x), y: Math.floor(box.y) };
    clip.width = Math.ceil(box.x + box.width) - clip.x;
    clip.height = Math.ceil(box.y + box.height) - clip.y;
    const data = await this.page.screenshot({ type: 'png', clip, captureBeyondViewport: false });
    const shot = images.decodePng(Buffer.from(data));
    return images.crop(shot, Math.round((box.x - clip.x) * ratio),
                       Math.round((box.y - clip.y) * ratio), Math.round(box.width * ratio),
                       Math.round(box.height * ratio));
  }
}

module.exports = { Browser, Page, Engines };
