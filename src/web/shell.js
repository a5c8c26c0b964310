// The browser shell: runs the game's module on the page's canvas. Each display frame
// (requestAnimationFrame) hands the module the frame's millisecond time and the keys held; the
// module ticks when a tick is due and says which rectangles changed, and only those are put on
// the canvas. Keys, gamepads, focus, the canvas's size, full screen, the score and the errors
// are handled here; the rules and the pictures are the module's.
'use strict';

// The page's one clear sentence for each way it cannot run.
const PlatterunErrors = {
  noWebAssembly: 'This browser cannot run WebAssembly, which Platterun needs: try a current ' +
    'Firefox, Chromium or Safari.',
  noVectors: 'This browser cannot run the WebAssembly vectors that Platterun needs: try a ' +
    'current Firefox, Chromium or Safari, or another computer.',
  noModule: 'Platterun could not load its game code (platterun.wasm): open this page from a ' +
    'web server, not from a file on disk.',
  fault: 'Platterun stopped on a fault in its game code: reload the page to play again.',
};

// The smallest module that uses what the game's module is built with beyond WebAssembly's
// first version: a 128-bit vector constant and memory.fill. A browser, or a processor under
// it (x86 without SSE4.1), that lacks them refuses the game's module as it would refuse this.
const PlatterunVectorProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // the header
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,       // one type: () -> v128
  0x03, 0x02, 0x01, 0x00,                         // one function of that type
  0x05, 0x03, 0x01, 0x00, 0x01,                   // a memory of one page
  0x0a, 0x1f, 0x01, 0x1d, 0x00,                   // its code, no locals:
  0x41, 0x00, 0x41, 0x00, 0x41, 0x00, 0xfc, 0x0b, 0x00, // memory.fill 0, 0, 0
  0xfd, 0x0c, ...new Array(16).fill(0), 0x0b,     // v128.const 0, end
]);

// hooks (tests and measurements only): seed [high, low], onStart(module, step) where step(time)
// is the work of one display frame, onTick(module).
function startPlatterun(createModule, hooks = {}) {
  const FieldSize = 480;
  const BytesPerPixel = 4;
  const Ticked = 1;
  const CaptionChanged = 2;
  const RectCountShift = 8;
  // The key bits the module reads: Space, Left, Right, Up, Down.
  const KeyBits = { Space: 1, ArrowLeft: 2, ArrowRight: 4, ArrowUp: 8, ArrowDown: 16 };
  // With NumLock off the keypad's 4, 6, 8 and 2 are arrows too, as on the desktop: the browser
  // names the key by its place on the keypad and by the arrow it means.
  const KeypadArrows = new Set(['Numpad4', 'Numpad6', 'Numpad8', 'Numpad2']);
  function keyBit(event) {
    if (KeypadArrows.has(event.code)) {
      return event.key.startsWith('Arrow') ? KeyBits[event.key] : undefined;
    }
    return KeyBits[event.code];
  }
  // The standard gamepad layout: A and Start act as Space; the d-pad's buttons and the left
  // stick are the arrows, the stick leaning from -1 to 1 and read as the desktop reads it.
  const PadSpaceButtons = [0, 9];
  const PadDpad = [[14, KeyBits.ArrowLeft], [15, KeyBits.ArrowRight], [12, KeyBits.ArrowUp],
                   [13, KeyBits.ArrowDown]];
  const StickFullLean = 32767;
  const FullScreenKey = 'KeyF';
  // The field's corner on the page: how far the search for a step of whole CSS and device
  // pixels goes, and how near a whole number of device pixels counts as one.
  const MaxStep = 64;
  const RatioTolerance = 1e-6;

  const canvas = document.getElementById('field');
  const score = document.getElementById('score');
  const error = document.getElementById('error');
  const fullScreen = document.getElementById('fullscreen');

  function fail(sentence) {
    canvas.hidden = true;
    score.hidden = true;
    fullScreen.hidden = true;
    error.textContent = sentence;
    error.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(PlatterunErrors.noWebAssembly);
    return;
  }
  if (!WebAssembly.validate(PlatterunVectorProbe)) {
    fail(PlatterunErrors.noVectors);
    return;
  }
  if (typeof createModule !== 'function') {
    fail(PlatterunErrors.noModule);
    return;
  }

  // The largest whole multiple of the field in device pixels that the page holds, centred on
  // whole device pixels so that every pixel of the field stays as crisp as the next.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(window.innerWidth * ratio);
    const height = Math.floor(window.innerHeight * ratio);
    const scale = Math.max(1, Math.floor(Math.min(width, height) / FieldSize));
    const side = FieldSize * scale;
    canvas.style.width = canvas.style.height = `${side / ratio}px`;
    // The corner goes at a whole number of steps, each a whole number of CSS pixels and of device
    // pixels: a third of a CSS pixel at a ratio of 3 is no length the browser lays out exactly,
    // and a field placed there loses its last column to the rounding.
    const step = wholeStep(ratio);
    const corner = margin => `${Math.floor(margin / 2 / (step * ratio)) * step}px`;
    canvas.style.left = corner(width - side);
    canvas.style.top = corner(height - side);
  }

  // The fewest CSS pixels that make a whole number of device pixels at the ratio (2 at 1.5, 4 at
  // 1.25), or 1 where none up to MaxStep does.
  function wholeStep(ratio) {
    for (let step = 1; step <= MaxStep; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < RatioTolerance) {
        return step;
      }
    }
    return 1;
  }

  // A new devicePixelRatio (a window moved to another screen, a zoom) fits the canvas again.
  function fitOnRatioChange() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
      .addEventListener('change', () => {
        fit();
        fitOnRatioChange();
      }, { once: true });
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.fullscreenEnabled) {
      document.documentElement.requestFullscreen();
    }
  }

  let failed = false;
  let running = false;
  createModule({
    // Before the game runs, a module that stops is one that did not load; after, a fault.
    onAbort: () => {
      failed = true;
      fail(running ? PlatterunErrors.fault : PlatterunErrors.noModule);
    },
  }).then(module => {
    if (failed) {
      return;
    }
    running = true;
    const seed = hooks.seed || crypto.getRandomValues(new Uint32Array(2));
    module._pr_start(seed[0], seed[1], Math.floor(performance.now()) >>> 0);
    const context = canvas.getContext('2d', { alpha: false });
    const image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, module._pr_pixels(),
                                                      FieldSize * FieldSize * BytesPerPixel),
                                FieldSize, FieldSize);
    const damage = new Int32Array(module.HEAPU8.buffer, module._pr_damage());

    // The bits of the keys held, by their code; a page that loses the focus lets go of them all
    // at once, which is the browser's doing, not the player's, so no Space release reaches the
    // game.
    const held = new Map();
    window.addEventListener('keydown', event => {
      const bit = keyBit(event);
      if (bit !== undefined) {
        held.set(event.code, bit);
        event.preventDefault();
      } else if (event.code === FullScreenKey && !event.repeat && !event.ctrlKey &&
                 !event.altKey && !event.metaKey) {
        // Ctrl+F and the like are the browser's (find, menus), never the full-screen key.
        toggleFullScreen();
      }
    });
    window.addEventListener('keyup', event => {
      if (keyBit(event) !== undefined || held.has(event.code)) {
        event.preventDefault();
        if (held.delete(event.code) && event.code === 'Space' && document.hasFocus()) {
          module._pr_space_up();
        }
      }
    });
    const letGo = () => held.clear();
    window.addEventListener('blur', letGo);
    document.addEventListener('visibilitychange', letGo);

    // Each pad's Space buttons at the last frame, so that letting go of one is a release. The
    // pads are read only once the browser has shown one: reading them makes the browser poll its
    // devices all the time, which costs a still screen more than the game does.
    const padSpace = new Map();
    let padShown = false;
    window.addEventListener('gamepadconnected', () => { padShown = true; });
    function padKeys(focused) {
      if (!padShown) {
        return 0;
      }
      let keys = 0;
      for (const pad of navigator.getGamepads()) {
        if (!pad || pad.mapping !== 'standard') {
          continue;
        }
        const down = index => pad.buttons[index] !== undefined && pad.buttons[index].pressed;
        const space = PadSpaceButtons.some(down);
        if (focused && padSpace.get(pad.index) && !space) {
          module._pr_space_up();
        }
        padSpace.set(pad.index, space);
        let dpad = 0;
        for (const [index, bit] of PadDpad) {
          dpad |= down(index) ? bit : 0;
        }
        const lean = axis => Math.round((pad.axes[axis] || 0) * StickFullLean);
        keys |= module._pr_pad_keys(dpad, lean(0), lean(1), space ? 1 : 0);
      }
      return focused ? keys : 0;
    }

    function keyboardKeys() {
      let keys = 0;
      for (const bit of held.values()) {
        keys |= bit;
      }
      return keys;
    }

    function showCaption() {
      const caption = module.UTF8ToString(module._pr_caption());
      document.title = caption;
      score.textContent = caption;
    }

    // One display frame's work: keys, the module's frame, and the changed rectangles put.
    function step(time) {
      const focused = document.hasFocus();
      const keys = padKeys(focused) | (focused ? keyboardKeys() : 0);
      const flags = module._pr_frame(Math.floor(time) >>> 0, keys);
      if ((flags & Ticked) === 0) {
        return;
      }
      const count = flags >>> RectCountShift;
      for (let i = 0; i < count; ++i) {
        const left = damage[4 * i], top = damage[4 * i + 1];
        context.putImageData(image, 0, 0, left, top, damage[4 * i + 2] - left,
                             damage[4 * i + 3] - top);
      }
      // Shown from its first frame on, so that no blank canvas is ever seen.
      canvas.hidden = false;
      if (flags & CaptionChanged) {
        showCaption();
      }
      if (hooks.onTick) {
        hooks.onTick(module);
      }
    }

    // A frame that fails (an abort, or a trap of the module) stops the loop with its sentence.
    function frame(time) {
      if (failed) {
        return;
      }
      requestAnimationFrame(frame);
      try {
        step(time);
      } catch (error) {
        failed = true;
        fail(PlatterunErrors.fault);
        throw error;
      }
    }

    fit();
    window.addEventListener('resize', fit);
    fitOnRatioChange();
    fullScreen.addEventListener('click', toggleFullScreen);
    fullScreen.hidden = !document.fullscreenEnabled;
    showCaption();
    if (hooks.onStart) {
      hooks.onStart(module, step);
    }
    requestAnimationFrame(frame);
  }, () => {
    failed = true;
    fail(PlatterunErrors.noModule);
  });
}
