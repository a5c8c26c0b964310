// The page in a headless browser, case by case: node page_cases.js ENGINE CASE, where ENGINE is
// chromium or firefox (browsers.js). Each case starts its own server and browser. The desktop's
// frames come from its replay tool (DESKTOP_REPLAY), the independent oracle for the page's
// pixels. PAGE_DIR is the players' folder, TEST_PAGE_DIR the test page's, whose module also
// tells the game's state and keeps the input record of every tick.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, Engines } = require('./browsers.js');
const images = require('./images.js');
const { serve } = require('./server.js');

const pageDir = process.env.PAGE_DIR;
const testPageDir = process.env.TEST_PAGE_DIR;
const desktopReplay = process.env.DESKTOP_REPLAY;
const FieldSize = 480;
const Playing = 1, GameOver = 2, Title = 0;
const PlayerStep = 3;
// The seed of the test page's games: standing still, the waiter is hit after 7.5 s.
const Seed = 1;
// The seed of the game-over cases: standing still, the waiter is hit after 3.5 to 5 s.
const ShortSeed = 3;
const Sentences = {
  noScript: 'Platterun needs JavaScript: allow scripts on this page to play.',
  noWebAssembly: 'This browser cannot run WebAssembly, which Platterun needs: try a current ' +
    'Firefox, Chromium or Safari.',
  noVectors: 'This browser cannot run the WebAssembly vectors that Platterun needs: try a ' +
    'current Firefox, Chromium or Safari, or another computer.',
  noShell: 'Platterun could not load its page script (shell.js): the host must serve all its ' +
    'files.',
  noModule: 'Platterun could not load its game code (platterun.wasm): open this page from a ' +
    'web server, not from a file on disk.',
  fault: 'Platterun stopped on a fault in its game code: reload the page to play again.',
};

// The case's pictures and replays: WORK_DIR, made afresh, or else a temporary folder.
let work = null;

// The desktop's frame for a game recorded in the replay format.
function desktopFrame(replayText, name) {
  const replay = path.join(work, `${name}.replay`);
  const frame = path.join(work, `${name}.desktop.ppm`);
  fs.writeFileSync(replay, replayText);
  execFileSync(desktopReplay, [replay, frame]);
  return images.decodePpm(fs.readFileSync(frame));
}

async function canvasBox(page) {
  return page.evaluate(`(() => {
    const r = document.getElementById('field').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  })()`);
}

// Compares the canvas as the screen shows it with the desktop's frame enlarged by scale, and
// keeps both pictures in the work folder for a look.
async function expectCanvasShows(page, expected, scale, name) {
  const shot = await page.screenshot(await canvasBox(page));
  fs.writeFileSync(path.join(work, `${name}.page.ppm`), images.encodePpm(shot));
  const { differing, first } = images.compare(shot, images.enlarge(expected, scale));
  assert.strictEqual(differing, 0, `${name}: ${differing} pixels differ, first ${first}; ` +
                                   `pictures in ${work}`);
}

async function started(browser, url) {
  const page = await browser.newPage();
  await page.open(url);
  // The canvas is shown from its first frame on.
  await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
  return page;
}

async function errorSentence(page) {
  return page.waitFor(`(() => {
    const shown = [...document.querySelectorAll('.error')]
      .filter(e => e.offsetParent !== null && e.innerText.trim() !== '');
    return shown.length === 1 && document.getElementById('field').hidden &&
           shown[0].innerText.trim();
  })()`, 'one error sentence and no canvas');
}

const cases = {
  // The title screen, at the page's size and enlarged where the page holds twice the field.
  async title_pixels(browser, server) {
    const expected = desktopFrame(`seed ${Seed}\n`, 'title');
    const metrics = [
      { width: 800, height: 600, deviceScaleFactor: 1, scale: 1 },
      { width: 1000, height: 1100, deviceScaleFactor: 1, scale: 2 },
      { width: 700, height: 700, deviceScaleFactor: 1.5, scale: 2 },
      { width: 500, height: 300, deviceScaleFactor: 2, scale: 1 },
      // Margins narrower than the score line and the full-screen button: the field stays whole.
      { width: 500, height: 500, deviceScaleFactor: 1, scale: 1 },
      // Margins of an odd number of device pixels at ratios whose CSS pixel is not a whole
      // number of them, or whose thirds the browser cannot lay out exactly.
      { width: 703, height: 700, deviceScaleFactor: 1.5, scale: 2 },
      { width: 641, height: 643, deviceScaleFactor: 3, scale: 4 },
      { width: 1000, height: 1000, deviceScaleFactor: 3, scale: 6 },
      { width: 777, height: 555, deviceScaleFactor: 1.25, scale: 1 },
      { width: 999, height: 997, deviceScaleFactor: 1.75, scale: 3 },
    ];
    for (const m of metrics) {
      const page = await browser.newPage();
      await page.setViewport(m);
      await page.open(`${server.url}/page/`);
      await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
      assert.strictEqual(await page.evaluate('document.title'), 'Platterun');
      const box = await canvasBox(page);
      // The browser lays out in 64ths of a CSS pixel: at 1.75 the side is 822.84 for 822.857.
      assert.strictEqual(Math.round(box.width * m.deviceScaleFactor), FieldSize * m.scale,
                         `canvas at ${m.width}x${m.height}@${m.deviceScaleFactor}`);
      const pixelated = await page.evaluate(
        `getComputedStyle(document.getElementById('field')).imageRendering`);
      assert.strictEqual(pixelated, 'pixelated');
      await expectCanvasShows(page, expected, m.scale,
                              `title-${m.width}x${m.height}@${m.deviceScaleFactor}`);
    }
  },

  // Space starts a game: the caption in the title and in the line beside the canvas.
  async space_starts(browser, server) {
    const page = await started(browser, `${server.url}/page/`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`document.title === 'Platterun:0'`, 'the playing caption');
    assert.strictEqual(await page.evaluate(`document.getElementById('score').textContent`),
                       'Platterun:0');
    await page.key('keyUp', 'Space');
  },

  // An arrow held moves the waiter 3 pixels every tick until he reaches the wall; so do the
  // keypad's arrows with NumLock off, as on the desktop.
  async arrow_moves(browser, server) {
    const page = await started(browser, `${server.url}/test-page/?seed=${Seed}`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${Playing}`, 'a game');
    await page.key('keyUp', 'Space');
    for (const [code, axis, sign] of [['ArrowLeft', 'x', -1], ['ArrowDown', 'y', 1],
                                      ['Numpad6', 'x', 1], ['Numpad8', 'y', -1]]) {
      const start = await page.evaluate(`platterunTest.${axis}`);
      await page.key('keyDown', code);
      const read = `({ ticks: platterunTest.ticks, at: platterunTest.${axis} })`;
      // Once the key is seen, every further tick takes one more step.
      const from = await page.waitFor(`(() => { const s = ${read};
        return s.at !== ${start} && s; })()`, `the waiter moving ${code}`);
      const to = await page.waitFor(`(() => { const s = ${read};
        return s.ticks >= ${from.ticks + 20} && s; })()`, '20 more ticks');
      await page.key('keyUp', code);
      assert.strictEqual(await page.evaluate('platterunTest.state'), Playing);
      assert.strictEqual(to.at - from.at, sign * PlayerStep * (to.ticks - from.ticks),
                         `${code}: ${JSON.stringify({ from, to })}`);
    }
  },

  // A game with a fixed seed, played with real keys, reaches its game-over screen, and the page
  // shows the frame that the desktop draws for the same inputs.
  async game_over_frame(browser, server) {
    const page = await started(browser, `${server.url}/test-page/?seed=${ShortSeed}`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${Playing}`, 'a game');
    await page.key('keyUp', 'Space');
    await page.waitFor(`platterunTest.state === ${GameOver}`, 'the game-over screen');
    // The screen stands still from here: the record so far is what it shows.
    const record = await page.evaluate(
      'platterunTest.module.UTF8ToString(platterunTest.module._pr_test_record())');
    const expected = desktopFrame(record, 'game-over');
    const caption = execFileSync(desktopReplay, [path.join(work, 'game-over.replay')])
      .toString().split('\n')[0];
    assert.strictEqual(await page.evaluate('document.title'), caption);
    await expectCanvasShows(page, expected, 1, 'game-over');
  },

  // Space held as the game ends, then the page loses the focus: its keys are let go, which is
  // no Space release, so the game-over screen stays; a real release once back leaves it.
  async focus_keeps_game_over(browser, server) {
    const page = await started(browser, `${server.url}/test-page/?seed=${ShortSeed}`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${GameOver}`, 'the game-over screen');
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitFor('!document.hasFocus()', 'the page losing the focus');
    const lost = await page.evaluate('platterunTest.ticks');
    await page.bringToFront();
    await page.waitFor('document.hasFocus()', 'the focus back');
    await page.waitFor(`platterunTest.ticks >= ${lost + 10}`, '10 more ticks');
    assert.strictEqual(await page.evaluate('platterunTest.state'), GameOver);
    // Space is up for the page now: a press and a release leave the screen.
    await page.key('keyDown', 'Space');
    await page.key('keyUp', 'Space');
    await page.waitFor(`platterunTest.state === ${Title}`, 'the title screen');
  },

  // The full-screen key and button fill the screen with the field at its largest whole size.
  // The browser's own shortcuts on the same key (Ctrl+F finds, Alt+F opens a menu) ask nothing.
  async full_screen(browser, server) {
    const page = await browser.newPage();
    await page.beforeLoad(`
      window.fullScreenAsked = 0;
      const request = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function () {
        ++window.fullScreenAsked;
        return request.call(this);
      };`);
    await page.open(`${server.url}/test-page/?seed=${Seed}`);
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
    assert.strictEqual(await page.evaluate(`document.getElementById('fullscreen').hidden`),
                       false);
    for (const modifiers of [['Alt'], ['Control'], ['Meta']]) {
      await page.key('keyDown', 'KeyF', modifiers);
      await page.key('keyUp', 'KeyF', modifiers);
    }
    // Keys reach the page in order: once the game has seen Space, the shortcuts have been seen.
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${Playing}`, 'a game');
    await page.key('keyUp', 'Space');
    assert.strictEqual(await page.evaluate('window.fullScreenAsked'), 0);
    await page.key('keyDown', 'KeyF');
    await page.key('keyUp', 'KeyF');
    await page.waitFor('document.fullscreenElement !== null', 'full screen');
    await page.key('keyDown', 'KeyF');
    await page.key('keyUp', 'KeyF');
    await page.waitFor('document.fullscreenElement === null', 'the window again');
  },

  // A gamepad in the standard layout, through the Gamepad API as the page reads it (a stand-in
  // object, since a headless browser has no pads): A starts, the left stick and the d-pad move
  // the waiter, and letting go of Start leaves the game-over screen.
  async pad(browser, server) {
    const page = await browser.newPage();
    await page.beforeLoad(`
      window.testPad = { index: 0, id: 'test pad', mapping: 'standard', connected: true,
                         axes: [0, 0, 0, 0],
                         buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      navigator.getGamepads = () => [window.testPad, null, null, null];`);
    await page.open(`${server.url}/test-page/?seed=${Seed}`);
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
    // Nothing is read before the browser says a pad is there.
    await page.evaluate('testPad.buttons[0].pressed = true');
    const ticks = await page.evaluate('platterunTest.ticks');
    await page.waitFor(`platterunTest.ticks >= ${ticks + 5}`, 'five ticks');
    assert.strictEqual(await page.evaluate('platterunTest.state'), Title);
    await page.evaluate(`window.dispatchEvent(new Event('gamepadconnected'))`);
    await page.waitFor(`platterunTest.state === ${Playing}`, 'a game started with A');
    await page.evaluate('testPad.buttons[0].pressed = false');
    // A lean short of the dead zone moves nothing; past it, 3 pixels a tick.
    for (const [move, undo, axis, sign] of [
      ['testPad.axes[0] = -0.3', 'testPad.axes[0] = 0', 'x', 0],
      ['testPad.axes[0] = -0.9', 'testPad.axes[0] = 0', 'x', -1],
      ['testPad.buttons[15].pressed = true', 'testPad.buttons[15].pressed = false', 'x', 1],
      ['testPad.axes[1] = 1', 'testPad.axes[1] = 0', 'y', 1]]) {
      const before = await page.evaluate(`({ ticks: platterunTest.ticks, at: platterunTest.${axis} })`);
      await page.evaluate(move);
      await page.waitFor(`platterunTest.ticks >= ${before.ticks + 2}`, 'two ticks');
      const from = await page.evaluate(`({ ticks: platterunTest.ticks, at: platterunTest.${axis} })`);
      const to = await page.waitFor(`(() => {
        const s = { ticks: platterunTest.ticks, at: platterunTest.${axis} };
        return s.ticks >= ${from.ticks + 10} && s; })()`, '10 more ticks');
      await page.evaluate(undo);
      assert.strictEqual(to.at - from.at, sign * PlayerStep * (to.ticks - from.ticks),
                         `${move}: ${JSON.stringify({ from, to })}`);
    }
    await page.waitFor(`platterunTest.state === ${GameOver}`, 'the game-over screen');
    await page.evaluate('testPad.buttons[9].pressed = true');
    await page.waitFor(`platterunTest.ticks >= ${await page.evaluate('platterunTest.ticks') + 5}`,
                       'five ticks with Start held');
    assert.strictEqual(await page.evaluate('platterunTest.state'), GameOver);
    await page.evaluate('testPad.buttons[9].pressed = false');
    await page.waitFor(`platterunTest.state === ${Title}`, 'the title screen');
  },

  // A fault of the module in the middle of a game ends the game with its own sentence.
  async error_fault(browser, server) {
    const page = await started(browser, `${server.url}/test-page/?seed=${Seed}`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${Playing}`, 'a game');
    await page.evaluate('setTimeout(() => platterunTest.module._pr_test_fault(), 0)');
    assert.strictEqual(await errorSentence(page), Sentences.fault);
  },
};

// Ways a player's browser or host keeps the game from running, each with the one sentence the
// page shows instead: what is done to the page before it loads, if anything, and whether the
// page is opened from its files rather than from the server.
const unplayable = {
  error_no_script: { sentence: Sentences.noScript },
  // As a browser without WebAssembly, or with it turned off, meets the page: no such object.
  error_no_webassembly: {
    before: page => page.beforeLoad('delete WebAssembly;'),
    sentence: Sentences.noWebAssembly,
  },
  // As a processor without SSE4.1 meets the page (in Firefox, as its vectors turned off do):
  // the browser runs WebAssembly, but not its 128-bit vectors, and refuses the game's module
  // although it arrived.
  error_no_vectors: { sentence: Sentences.noVectors },
  // A host that was given all the files but shell.js.
  error_missing_shell: { sentence: Sentences.noShell },
  error_missing_wasm: { sentence: Sentences.noModule },
};

for (const [name, { before, sentence }] of Object.entries(unplayable)) {
  cases[name] = async (browser, server) => {
    const page = await browser.newPage();
    if (before) {
      await before(page);
    }
    await page.open(`${server.url}/page/`);
    assert.strictEqual(await errorSentence(page), sentence);
  };
}

// The page opened from its files on disk. Chromium gives a page from a file no way to fetch the
// module beside it, and the page says where to open it instead; Firefox reads the module from
// the disk, and the game plays.
cases.error_from_file = async browser => {
  const page = await browser.newPage();
  await page.open(`file://${pageDir}/index.html`);
  if (browser.engine === 'firefox') {
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
    await page.key('keyDown', 'Space');
    await page.waitFor(`document.title === 'Platterun:0'`, 'the playing caption');
    assert.strictEqual(await page.evaluate(`document.getElementById('error').hidden`), true);
  } else {
    assert.strictEqual(await errorSentence(page), Sentences.noModule);
  }
};

// What a case needs of the browser and the server, besides the defaults.
const setups = {
  error_no_script: { scripts: false },
  error_missing_wasm: { refused: ['platterun.wasm'] },
  error_missing_shell: { refused: ['shell.js'] },
  error_no_vectors: { chromiumArgs: ['--js-flags=--no-enable-sse4-1'] },
};

// The cases an engine cannot run, and why.
const skipped = {
  error_no_vectors: {
    firefox: "Firefox has no switch that keeps its WebAssembly from the processor's vectors",
  },
};
// What a skipped case exits with (ctest's SKIP_RETURN_CODE).
const SkippedStatus = 77;

async function main() {
  const [engine, name] = process.argv.slice(2);
  const run = cases[name];
  if (!Engines.includes(engine) || !run) {
    console.error(`usage: page_cases.js ENGINE CASE; engines: ${Engines.join(' ')}; ` +
                  `cases: ${Object.keys(cases).join(' ')}`);
    process.exit(2);
  }
  const skip = (skipped[name] || {})[engine];
  if (skip) {
    console.log(`${engine} ${name}: skipped: ${skip}`);
    process.exit(SkippedStatus);
  }
  if (process.env.WORK_DIR) {
    work = process.env.WORK_DIR;
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
  } else {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'platterun-page-'));
  }
  const setup = setups[name] || {};
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'platterun-site-'));
  fs.symlinkSync(pageDir, path.join(root, 'page'));
  fs.symlinkSync(testPageDir, path.join(root, 'test-page'));
  const server = await serve(root, setup.refused || []);
  let browser = null;
  let failure = null;
  try {
    browser = await Browser.launch(engine, setup);
    await run(browser, server);
  } catch (error) {
    failure = error;
  }
  if (browser) {
    await browser.close();
  }
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
  if (failure) {
    console.error(`${engine} ${name}: ${failure.stack || failure}`);
    process.exit(1);
  }
  // KEEP_PICTURES=1 keeps the screenshots and the desktop's frames for a look.
  if (process.env.KEEP_PICTURES) {
    console.log(`pictures in ${work}`);
  } else {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${engine} ${name}: passed`);
}

main();
