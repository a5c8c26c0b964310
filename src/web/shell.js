// The browser shell: runs the game's module on the page's canvas. Each display frame
// (requestAnimationFrame) hands the module the frame's millisecond time and the keys held; the
// module ticks when a tick is due and says which rectangles changed, and only those are put on
// the canvas. Keys, touches, gamepads, focus, full screen and the errors are handled here; the
// rules, the pictures, the field's fit and the score line's place are the module's.
'use strict';

// The page's one clear sentence for each way it cannot run.
const PlatterunErrors = {
  noWebAssembly: 'This browser cannot run WebAssembly, which Platterun needs: try a current ' +
    'Firefox, Chromium or Safari.',
  noVectors: 'This browser cannot run the WebAssembly vectors that Platterun needs: try a ' +
    'current Firefox, Chromium or Safari, or another computer.',
  fromFile: 'Platterun could not load its game code (platterun.wasm): open this page from a ' +
    'web server, not from a file on disk.',
  noModule: name => `Platterun could not load its game code (${name}): the host must serve ` +
    'all its files.',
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
  // ImageData holds R, G, B and A for every pixel.
  const BytesPerPixel = 4;
  // With NumLock off the keypad's 4, 6, 8 and 2 are arrows too, as on the desktop: the browser
  // names the key by its place on the keypad and by the arrow it means.
  const KeypadArrows = new Set(['Numpad4', 'Numpad6', 'Numpad8', 'Numpad2']);
  // The standard gamepad layout: A and Start act as Space; the d-pad's buttons and the left
  // stick are the arrows.
  const PadSpaceButtons = [0, 9];
  const PadDpad = [[14, 'ArrowLeft'], [15, 'ArrowRight'], [12, 'ArrowUp'], [13, 'ArrowDown']];
  const FullScreenKey = 'KeyF';
  // The field's corner on the page: how far the search for a step of whole CSS and device
  // pixels goes, and how near a whole number of device pixels counts as one.
  const MaxStep = 64;
  const RatioTolerance = 1e-6;
  // The touch controls, in CSS pixels: the side of an arrow's button and the gap around the
  // controls, a fingertip's size where the page has room, else the 44 that touch screens ask
  // for; the Space button is two arrows wide.
  const ControlSizes = [{ arrow: 56, gap: 16 }, { arrow: 44, gap: 8 }];
  const SpaceArrows = 2;
  // The d-pad is three arrows' sides square; its middle holds nothing, its corners two arrows.
  const DpadCells = 3;
  // The gap between the full-screen button and the field or the page's edge, in CSS pixels.
  const ButtonGap = 8;

  const canvas = document.getElementById('field');
  const score = document.getElementById('score');
  const error = document.getElementById('error');
  const fullScreen = document.getElementById('fullscreen');

  function fail(sentence) {
    canvas.hidden = true;
    score.hidden = true;
    fullScreen.hidden = true;
    for (const controls of document.querySelectorAll('.controls')) {
      controls.hidden = true;
    }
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
    fail(PlatterunErrors.noModule('platterun.js'));
    return;
  }
  // A page opened from its files gets its script but never its module: browsers fetch nothing
  // from a file address.
  const moduleMissing = location.protocol === 'file:' ? PlatterunErrors.fromFile
                                                       : PlatterunErrors.noModule('platterun.wasm');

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

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.fullscreenEnabled) {
      document.documentElement.requestFullscreen();
    }
  }

  // The score line's text as the browser draws it, for the module that places it: its width and
  // its line box at an em of so many pixels, in the score line's own font.
  const measuring = document.createElement('canvas').getContext('2d');
  function measureText(text, pixels) {
    measuring.font = `${pixels}px ${getComputedStyle(score).fontFamily}`;
    const metrics = measuring.measureText(text);
    return {
      width: Math.ceil(metrics.width),
      height: Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent),
    };
  }

  let failed = false;
  let running = false;
  createModule({
    measureText,
    // Before the game runs, a module that stops is one that did not load; after, a fault.
    onAbort: () => {
      failed = true;
      fail(running ? PlatterunErrors.fault : moduleMissing);
    },
  }).then(module => {
    if (failed) {
      return;
    }
    running = true;
    // The module answers a question in its `answer`.
    const ask = (question, ...args) => {
      question(...args);
      return module.answer;
    };
    const facts = ask(module._pr_facts);
    const keyBits = facts.keyBits;
    function keyBit(event) {
      if (KeypadArrows.has(event.code)) {
        return event.key.startsWith('Arrow') ? keyBits[event.key] : undefined;
      }
      return keyBits[event.code];
    }

    const seed = hooks.seed || crypto.getRandomValues(new Uint32Array(2));
    module._pr_start(seed[0], seed[1], Math.floor(performance.now()) >>> 0);
    canvas.width = canvas.height = facts.fieldSize;
    const context = canvas.getContext('2d', { alpha: false });
    const image = new ImageData(
      new Uint8ClampedArray(module.HEAPU8.buffer, module._pr_pixels(),
                            facts.fieldSize * facts.fieldSize * BytesPerPixel),
      facts.fieldSize, facts.fieldSize);
    const damage = new Int32Array(module.HEAPU8.buffer, module._pr_damage());

    // The touch controls: a d-pad and a Space button, made here since only a page that runs
    // needs them, and shown on a touch screen.
    function control(name, key, label) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = `control ${key}`;
      button.tabIndex = -1;
      button.setAttribute('aria-label', name);
      button.textContent = label;
      return button;
    }
    const dpad = document.createElement('div');
    dpad.className = 'controls dpad';
    dpad.append(control('Up', 'ArrowUp', ''), control('Left', 'ArrowLeft', ''),
                control('Right', 'ArrowRight', ''), control('Down', 'ArrowDown', ''));
    const space = document.createElement('div');
    space.className = 'controls space';
    const spaceButton = control('Space', 'Space', 'Space');
    space.append(spaceButton);
    for (const controls of [dpad, space]) {
      controls.hidden = true;
      document.body.append(controls);
    }
    let touchScreen = matchMedia('(pointer: coarse)').matches;

    // Places the field, the controls, the score line and the full-screen button. The field takes
    // the largest whole multiple of itself in device pixels that its room holds, its corner on
    // whole device pixels so that every pixel of it stays as crisp as the next; on a touch screen
    // its room leaves out a band for the controls, below it when the page stands upright, on both
    // its sides when it lies. The score line goes against the field's top-left corner, sized with
    // its scale as the desktop's full-screen label is, and the button against its top-right
    // corner; either is hidden where it has no room beside the field.
    function layOut() {
      const ratio = window.devicePixelRatio || 1;
      const step = wholeStep(ratio);
      const pageWidth = window.innerWidth, pageHeight = window.innerHeight;
      // The room in CSS pixels, on whole steps.
      let room = { left: 0, top: 0, width: pageWidth, height: pageHeight };
      const upright = pageHeight >= pageWidth;
      dpad.hidden = space.hidden = !touchScreen;
      if (touchScreen) {
        // The larger controls where the room left holds the field at least once, else the
        // smallest a finger still hits.
        const sizes = ControlSizes.map(({ arrow, gap }) => {
          const band = Math.ceil((DpadCells * arrow + 2 * gap) / step) * step;
          const left = upright ? { width: pageWidth, height: pageHeight - band }
                               : { width: pageWidth - 2 * band, height: pageHeight };
          return { arrow, gap, band, fits: Math.min(left.width, left.height) * ratio >=
                                             facts.fieldSize };
        });
        const { arrow, gap, band } = sizes.find(size => size.fits) || sizes[sizes.length - 1];
        const spaceSide = SpaceArrows * arrow;
        dpad.style.gridTemplate = `repeat(${DpadCells}, ${arrow}px) / ` +
                                  `repeat(${DpadCells}, ${arrow}px)`;
        spaceButton.style.width = spaceButton.style.height = `${spaceSide}px`;
        const place = (element, left, top) => {
          element.style.left = `${Math.round(left)}px`;
          element.style.top = `${Math.round(top)}px`;
        };
        if (upright) {
          room.height -= band;
          place(dpad, gap, pageHeight - band + gap);
          place(space, pageWidth - gap - spaceSide, pageHeight - band / 2 - spaceSide / 2);
        } else {
          room = { left: band, top: 0, width: pageWidth - 2 * band, height: pageHeight };
          place(dpad, gap, (pageHeight - DpadCells * arrow) / 2);
          place(space, pageWidth - band / 2 - spaceSide / 2, (pageHeight - spaceSide) / 2);
        }
      }
      const width = Math.floor(room.width * ratio), height = Math.floor(room.height * ratio);
      const fit = ask(module._pr_fit, width, height);
      const grid = step * ratio;
      const onGrid = n => Math.floor(n / grid) * grid;
      const left = onGrid(fit.field[0]), top = onGrid(fit.field[1]);
      const side = fit.field[2] - fit.field[0];
      const field = { left: room.left + left / ratio, top: room.top + top / ratio,
                      side: side / ratio };
      canvas.style.left = `${field.left}px`;
      canvas.style.top = `${field.top}px`;
      canvas.style.width = canvas.style.height = `${field.side}px`;

      const label = ask(module._pr_place_label, width, height, fit.scale, left, top);
      score.style.visibility = label.pixels > 0 ? 'visible' : 'hidden';
      const [boxLeft, boxTop, boxRight, boxBottom] = label.box.map(n => n / ratio);
      const labelBox = { left: room.left + boxLeft, top: room.top + boxTop,
                         right: room.left + boxRight, bottom: room.top + boxBottom };
      Object.assign(score.style, {
        left: `${labelBox.left}px`, top: `${labelBox.top}px`,
        width: `${boxRight - boxLeft}px`, height: `${boxBottom - boxTop}px`,
        lineHeight: `${boxBottom - boxTop}px`, fontSize: `${label.pixels / ratio}px`,
        textAlign: label.flushRight ? 'right' : 'left',
      });

      // Beside the field's right edge, its top level with the field's; else above it, its right
      // edge level with the field's, beside the score line or above it: the first place that
      // lies on the page and clear of the field, the score line and the controls.
      const buttonWidth = fullScreen.offsetWidth, buttonHeight = fullScreen.offsetHeight;
      const fieldBox = { left: field.left, top: field.top, right: field.left + field.side,
                         bottom: field.top + field.side };
      const taken = [fieldBox];
      if (label.pixels > 0) {
        taken.push(labelBox);
      }
      if (touchScreen) {
        taken.push(dpad.getBoundingClientRect(), space.getBoundingClientRect());
      }
      const clear = box => taken.every(t => box.right + ButtonGap <= t.left ||
                                            box.left >= t.right + ButtonGap ||
                                            box.bottom + ButtonGap <= t.top ||
                                            box.top >= t.bottom + ButtonGap);
      // On whole CSS pixels, away from the field: the browser paints a button at a fraction
      // of a pixel a pixel off its box.
      const above = bottom => ({ left: Math.floor(fieldBox.right - buttonWidth),
                                 top: Math.floor(bottom - ButtonGap - buttonHeight) });
      const place = [
        { left: Math.ceil(fieldBox.right + ButtonGap),
          top: Math.ceil(Math.max(fieldBox.top, ButtonGap)) },
        above(fieldBox.top),
        above(label.pixels > 0 ? Math.min(labelBox.top, fieldBox.top) : fieldBox.top),
      ].map(p => ({ ...p, right: p.left + buttonWidth, bottom: p.top + buttonHeight }))
        .find(p => p.left >= ButtonGap && p.top >= ButtonGap &&
                   p.right + ButtonGap <= pageWidth && p.bottom + ButtonGap <= pageHeight &&
                   clear(p));
      fullScreen.style.visibility = place ? 'visible' : 'hidden';
      if (place) {
        fullScreen.style.left = `${place.left}px`;
        fullScreen.style.top = `${place.top}px`;
      }
    }

    // A new devicePixelRatio (a window moved to another screen, a zoom) lays the page out again.
    function layOutOnRatioChange() {
      matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
        .addEventListener('change', () => {
          layOut();
          layOutOnRatioChange();
        }, { once: true });
    }

    function showFullScreenLabel() {
      const label = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      fullScreen.textContent = label;
      fullScreen.title = `${label} (F)`;
    }

    // The bits of the keys held, by their code. A page that loses the focus lets go of them all
    // at once: keys held elsewhere are not the player's here, and whether they are still down
    // when the focus comes back is not known. A Space release heard while the page has the focus
    // is the player's, even of a press made before the focus came back; the browser's own
    // letting go as the focus leaves never reaches the game.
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
        held.delete(event.code);
        if (event.code === 'Space' && document.hasFocus()) {
          module._pr_space_up();
        }
      }
    });

    // The keys each finger on the controls holds, by the pointer's id: the arrows under it on the
    // d-pad (two between two arrows), or Space on its button, or none. A finger holds its keys
    // until it lifts or leaves them, and takes them along as it slides; one that lifts off Space,
    // or slides off it, releases it. A touch the browser takes for itself (pointercancel) lets go
    // without a release.
    const touches = new Map();
    function keysUnder(x, y) {
      const inside = box => x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      const pad = dpad.getBoundingClientRect();
      if (inside(pad)) {
        const column = Math.floor((x - pad.left) * DpadCells / pad.width);
        const row = Math.floor((y - pad.top) * DpadCells / pad.height);
        return (column === 0 ? keyBits.ArrowLeft : 0) |
               (column === DpadCells - 1 ? keyBits.ArrowRight : 0) |
               (row === 0 ? keyBits.ArrowUp : 0) | (row === DpadCells - 1 ? keyBits.ArrowDown : 0);
      }
      return inside(space.getBoundingClientRect()) ? keyBits.Space : 0;
    }
    function touchTo(id, keys) {
      if ((touches.get(id) & keyBits.Space) && !(keys & keyBits.Space) && document.hasFocus()) {
        module._pr_space_up();
      }
      if (keys === undefined) {
        touches.delete(id);
      } else {
        touches.set(id, keys);
      }
    }
    for (const controls of [dpad, space]) {
      controls.addEventListener('pointerdown', event => {
        event.preventDefault();
        touches.set(event.pointerId, keysUnder(event.clientX, event.clientY));
      });
      controls.addEventListener('contextmenu', event => event.preventDefault());
    }
    window.addEventListener('pointermove', event => {
      if (touches.has(event.pointerId)) {
        touchTo(event.pointerId, keysUnder(event.clientX, event.clientY));
      }
    });
    window.addEventListener('pointerup', event => {
      if (touches.has(event.pointerId)) {
        touchTo(event.pointerId, undefined);
      }
    });
    window.addEventListener('pointercancel', event => touches.delete(event.pointerId));
    // The first touch anywhere shows the controls on a screen that did not say it has touch.
    window.addEventListener('pointerdown', event => {
      if (event.pointerType === 'touch' && !touchScreen) {
        touchScreen = true;
        layOut();
      }
    });
    function touchKeys() {
      let keys = 0;
      for (const bits of touches.values()) {
        keys |= bits;
      }
      return keys;
    }

    const letGo = () => {
      held.clear();
      touches.clear();
    };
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
        for (const [index, key] of PadDpad) {
          dpad |= down(index) ? keyBits[key] : 0;
        }
        // The stick leans from -1 to 1, read as the desktop reads it.
        const lean = axis => Math.round((pad.axes[axis] || 0) * facts.stickFullLean);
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
      const keys = padKeys(focused) | (focused ? keyboardKeys() | touchKeys() : 0);
      const flags = module._pr_frame(Math.floor(time) >>> 0, keys);
      if ((flags & facts.ticked) === 0) {
        return;
      }
      const count = flags >>> facts.rectCountShift;
      for (let i = 0; i < count * facts.rectInts; i += facts.rectInts) {
        // Left, top, right, bottom.
        const left = damage[i], top = damage[i + 1];
        context.putImageData(image, 0, 0, left, top, damage[i + 2] - left, damage[i + 3] - top);
      }
      // Shown from its first frame on, so that no blank canvas is ever seen.
      canvas.hidden = false;
      if (flags & facts.captionChanged) {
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

    fullScreen.hidden = !document.fullscreenEnabled;
    showFullScreenLabel();
    score.hidden = false;
    showCaption();
    layOut();
    window.addEventListener('resize', layOut);
    layOutOnRatioChange();
    matchMedia('(pointer: coarse)').addEventListener('change', event => {
      touchScreen = touchScreen || event.matches;
      layOut();
    });
    fullScreen.addEventListener('click', toggleFullScreen);
    document.addEventListener('fullscreenchange', () => {
      showFullScreenLabel();
      layOut();
    });
    if (hooks.onStart) {
      hooks.onStart(module, step);
    }
    requestAnimationFrame(frame);
  }, () => {
    failed = true;
    fail(moduleMissing);
  });
}
