// Debian's headless Chromium driven over the DevTools protocol on a pipe (fds 3 and 4), with
// node's standard library alone: start it, open pages, evaluate, send real input, take real
// screenshots, and wait on conditions by polling, never by sleeping before a look.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// How long a poll may wait for its condition before the case fails; conditions that hold come
// within a second on an idle machine, and this leaves room for a busy one.
const PollTimeoutMs = 60000;
const PollIntervalMs = 5;
// How long the browser may take to quit when asked.
const CloseTimeoutMs = 10000;

class Browser {
  static launch(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'platterun-chromium-'));
    const args = ['--headless', '--remote-debugging-pipe', '--no-first-run',
                  '--no-default-browser-check', '--disable-gpu', `--user-data-dir=${profile}`,
                  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                  '--disable-backgrounding-occluded-windows', '--window-size=800,600'];
    // Chromium's sandbox refuses to run as root, which CI containers often are.
    if (process.getuid() === 0) {
      args.push('--no-sandbox');
    }
    const proc = spawn(process.env.CHROMIUM || 'chromium', [...args, ...extraArgs, 'about:blank'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    return new Browser(proc, profile);
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.lastId = 0;
    this.pending = new Map();
    this.listeners = new Set();
    this.input = Buffer.alloc(0);
    this.stderr = '';
    this.exited = new Promise(resolve => proc.on('exit', resolve));
    proc.stderr.on('data', data => { this.stderr += data; });
    proc.stdio[3].on('error', () => {});
    proc.stdio[4].on('error', () => {});
    proc.stdio[4].on('data', data => this.receive(data));
    proc.on('exit', code => {
      for (const { reject } of this.pending.values()) {
        reject(new Error(`chromium exited (${code}): ${this.stderr.slice(-2000)}`));
      }
      this.pending.clear();
    });
  }

  receive(data) {
    this.input = Buffer.concat([this.input, data]);
    for (let end; (end = this.input.indexOf(0)) >= 0;) {
      const message = JSON.parse(this.input.subarray(0, end).toString());
      this.input = this.input.subarray(end + 1);
      const waiting = message.id !== undefined && this.pending.get(message.id);
      if (waiting) {
        this.pending.delete(message.id);
        if (message.error) {
          waiting.reject(new Error(`${waiting.method}: ${JSON.stringify(message.error)}`));
        } else {
          waiting.resolve(message.result);
        }
      } else {
        for (const listener of this.listeners) {
          listener(message);
        }
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = ++this.lastId;
    const message = { id, method, params };
    if (sessionId) {
      message.sessionId = sessionId;
    }
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // Asks the browser to quit and waits until it has; then ends what is left of its process
  // group (its renderers and helpers), so that nothing writes into the profile as it goes.
  async close() {
    const gone = this.proc.exitCode !== null || this.proc.signalCode !== null;
    if (!gone) {
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.proc.kill('SIGKILL'), CloseTimeoutMs);
      await this.exited;
      clearTimeout(timer);
    }
    try {
      process.kill(-this.proc.pid, 'SIGKILL');
    } catch (error) {
      // The group has already gone.
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.add(message => {
      if (message.sessionId === sessionId && message.method === 'Runtime.exceptionThrown') {
        this.errors.push(message.params.exceptionDetails);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Goes to the address and waits until its load event.
  async open(url) {
    const loaded = new Promise(resolve => {
      const listener = message => {
        if (message.sessionId === this.sessionId && message.method === 'Page.loadEventFired') {
          this.browser.listeners.delete(listener);
          resolve();
        }
      };
      this.browser.listeners.add(listener);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    }
    return result.value;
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

  // A key as the keyboard sends it: type is keyDown or keyUp, code a DOM code (Space, ArrowLeft),
  // modifiers the DevTools protocol's bits of the keys held with it (Alt 1, Ctrl 2, Meta 4).
  async key(type, code, modifiers = 0) {
    const keys = {
      Space: { key: ' ', keyCode: 32, text: ' ' },
      ArrowLeft: { key: 'ArrowLeft', keyCode: 37 },
      ArrowUp: { key: 'ArrowUp', keyCode: 38 },
      ArrowRight: { key: 'ArrowRight', keyCode: 39 },
      ArrowDown: { key: 'ArrowDown', keyCode: 40 },
      KeyF: { key: 'f', keyCode: 70, text: 'f' },
      // The keypad with NumLock off.
      Numpad4: { key: 'ArrowLeft', keyCode: 37, location: 3 },
      Numpad6: { key: 'ArrowRight', keyCode: 39, location: 3 },
      Numpad8: { key: 'ArrowUp', keyCode: 38, location: 3 },
      Numpad2: { key: 'ArrowDown', keyCode: 40, location: 3 },
    };
    const k = keys[code];
    await this.send('Input.dispatchKeyEvent', {
      type: type === 'keyDown' && k.text ? 'keyDown' : type === 'keyDown' ? 'rawKeyDown' : 'keyUp',
      code, key: k.key, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode,
      text: type === 'keyDown' && !modifiers ? k.text : undefined, modifiers, location: k.location,
    });
  }

  // The page's pixels in the rectangle of CSS pixels, as device pixels: {width, height, rgb}.
  async screenshot(clip) {
    const { data } = await this.send('Page.captureScreenshot', {
      format: 'png', clip: { ...clip, scale: 1 }, captureBeyondViewport: false,
    });
    return require('./images.js').decodePng(Buffer.from(data, 'base64'));
  }
}

module.exports = { Browser, Page };
