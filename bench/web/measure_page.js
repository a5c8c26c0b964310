// Measures the page in Debian's headless Chromium (no GPU), or Firefox ESR, side by side with the
// desktop's build of the same rules and composer:
//   node measure_page.js PAGE_DIR TEST_PAGE_DIR BENCH_DIR NATIVE_BENCH [SECONDS [ENGINE]]
// ENGINE is chromium (unless given) or firefox; NATIVE_BENCH is the desktop's page_bench.
// - the tick benchmark (page_bench.cpp) in the browser's engine: a tick and its compose;
// - the page's work per tick at 100 and 1,000 plates, in the page itself, playing page_bench's
//   game (its digest checked against the desktop's at the end): first the game's first minute,
//   in which the engine compiles its hot code again, played at the game's own pace (a tick every
//   20 ms of the real clock, as a player's game has them) in the page and, at the same time, in
//   the desktop's page_bench, each tick of the module's frame timed; then rounds of ticks played
//   one after the other, taken in turn with the same ticks of the desktop's page_bench on the
//   same cores (the ratio is taken round by round), of the module's frame alone (tick and
//   compose) and of the whole step (also putImageData of every changed rectangle);
// - the browser's CPU (all its processes, from /proc) over SECONDS (10 unless given, 0 leaves
//   them out) on the still title screen, the still game-over screen, and an empty page with the
//   same canvas and an idle requestAnimationFrame loop, taken in turns.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const { Browser } = require('../../tests/web/browsers.js');
const { serve } = require('../../tests/web/server.js');

const [pageDir, testPageDir, benchDir, nativeBench] = process.argv.slice(2, 6);
const seconds = Number(process.argv[6] || 10);
const engine = process.argv[7] || 'chromium';
const ClockTicks = 100; // USER_HZ of /proc/PID/stat
const Playing = 1, GameOver = 2;
// page_bench's game: its seed, its warm-up (the game's first minute), a tick every 20 ms; Space
// starts the game. The page's game starts this many milliseconds past the page's clock, more than
// two timer periods.
const BenchSeed = 1218;
const WarmUpTicks = 3000;
const TickInterval = 20;
const SpaceBit = 1;
const StartAhead = 10000;
// The first minute is reported in parts of this many ticks (ten seconds), the first of which
// holds most of the engine's first, unoptimised code.
const WarmUpPart = 500;
// Rounds in turns: the module's frame, the desktop's same ticks, the whole step, the desktop's
// same ticks; as many ticks as page_bench's own rounds.
const Rounds = 10;
const RoundTicks = 500;
// A page isolated from other origins reads its clock to 5 us in Chromium and 20 us in Firefox
// (else 100 us and 1 ms): fine enough to time a tick alone.
const IsolatedPage = { 'Cross-Origin-Opener-Policy': 'same-origin',
                       'Cross-Origin-Embedder-Policy': 'require-corp' };

const emptyPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>Empty</title>
<link rel="stylesheet" href="/page/page.css"></head><body>
<canvas id="field" width="480" height="480" style="left:160px;top:60px"></canvas>
<script>
const context = document.getElementById('field').getContext('2d', { alpha: false });
function frame() { requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

// CPU seconds of every process in the browser's process group.
function groupCpu(group) {
  let ticks = 0;
  for (const pid of fs.readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch (error) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[2]) === group) {
      ticks += Number(fields[11]) + Number(fields[12]);
    }
  }
  return ticks / ClockTicks;
}

async function benchmark(server) {
  const browser = await Browser.launch(engine);
  try {
    const page = await browser.newPage();
    await page.open(`${server.url}/bench.html`);
    await page.waitFor('window.benchDone === true', 'the benchmark');
    return page.console.filter(line => line.includes('plates'));
  } finally {
    await browser.close();
  }
}

// The native side of the page's rounds: page_bench --on-request, on the same cores, playing the
// same game; each round is a line of ticks written and a line of microseconds read.
function nativeRounds(plates) {
  const child = spawn(nativeBench, ['--on-request', String(plates)],
                      { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', line => waiting.shift()(line));
  const next = () => new Promise(resolve => waiting.push(resolve));
  const ready = next();
  return {
    ready: ready.then(line => {
      if (line !== 'ready') {
        throw new Error(`${nativeBench} said ${JSON.stringify(line)}, not "ready"`);
      }
    }),
    // Microseconds a tick of a round of so many ticks played one after the other; 0 ticks: the
    // game's ticks, plates and digest.
    ask: ticks => {
      const answer = next();
      child.stdin.write(`${ticks}\n`);
      return answer;
    },
    // Microseconds a tick of each part of so many ticks played at the game's pace.
    paced: (ticks, part) => {
      const answer = next();
      child.stdin.write(`paced ${ticks} ${part}\n`);
      return answer.then(line => line.split(' ').map(Number));
    },
    close: () => child.stdin.end(),
  };
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page plays page_bench's game in its own session, the one its canvas shows: the test page
// with page_bench's seed, its display frames held from then on so that only the measurement's
// clock ticks it, crowded by the levers and started with Space held at a reading well past its
// timer's due time, so that the ticks and the timer keep page_bench's phase (the title screen's
// ticks draw nothing from the random source and its timer does nothing).
async function perTick(server, plates) {
  const browser = await Browser.launch(engine);
  let native = null;
  try {
    const page = await browser.newPage();
    await page.beforeLoad(`(() => {
      const request = window.requestAnimationFrame.bind(window);
      window.platterunHeld = false;
      window.requestAnimationFrame = callback => request(function held(time) {
        if (window.platterunHeld) {
          request(held);
        } else {
          callback(time);
        }
      });
    })()`);
    await page.open(`${server.url}/test-page/?seed=${BenchSeed}`);
    await page.waitFor(`!document.getElementById('field').hidden`);
    await page.evaluate(`(() => {
      const t = platterunTest, m = t.module;
      t.measuring = true;
      window.platterunHeld = true;
      t.play = (ticks, work) => {
        for (let i = 0; i < ticks; ++i) {
          t.now += ${TickInterval};
          work(t.now);
        }
      };
      t.timed = (ticks, work) => {
        const start = performance.now();
        t.play(ticks, work);
        return (performance.now() - start) * 1000 / ticks;
      };
      // Each tick due ${TickInterval} ms after the one before on the real clock, whatever the
      // one before cost; only the ticks' own work is timed.
      t.paced = async (ticks, part) => {
        const parts = [];
        let spent = 0;
        let due = performance.now();
        for (let i = 1; i <= ticks; ++i) {
          due += ${TickInterval};
          await new Promise(resolve => setTimeout(resolve, Math.max(0, due - performance.now())));
          t.now += ${TickInterval};
          const start = performance.now();
          t.moduleFrame(t.now);
          spent += performance.now() - start;
          if (i % part === 0) {
            parts.push(spent * 1000 / part);
            spent = 0;
          }
        }
        return parts;
      };
      t.moduleFrame = now => m._pr_frame(now, 0);
      t.titleTicks = m._pr_test_ticks();
      t.now = Math.floor(performance.now()) + ${StartAhead};
      m._pr_test_levers(${plates}, 1);
      m._pr_frame(t.now, ${SpaceBit});
      if (m._pr_test_state() !== ${Playing}) {
        throw new Error('Space did not start the game');
      }
    })()`);
    // The first minute at the game's pace in both at once: each is idle for all but a fraction of
    // every 20 ms, so neither keeps the other from a core.
    native = nativeRounds(plates);
    await native.ready;
    const [warmUp, desktopWarmUp] = await Promise.all([
      page.evaluate(`platterunTest.paced(${WarmUpTicks}, ${WarmUpPart})`),
      native.paced(WarmUpTicks, WarmUpPart),
    ]);
    const module = [], desktop = [], whole = [];
    for (let round = 0; round < Rounds; ++round) {
      module.push(await page.evaluate(`platterunTest.timed(${RoundTicks}, ` +
                                      'platterunTest.moduleFrame)'));
      desktop.push(Number(await native.ask(RoundTicks)));
      whole.push(await page.evaluate(`platterunTest.timed(${RoundTicks}, platterunTest.step)`));
      await native.ask(RoundTicks);
    }
    const onPage = await page.evaluate(`(() => {
      const m = platterunTest.module;
      return \`ticks \${m._pr_test_ticks() - platterunTest.titleTicks} \` +
             \`plates \${m._pr_test_plates()} digest \${m.UTF8ToString(m._pr_test_digest())}\`;
    })()`);
    const onDesktop = await native.ask(0);
    if (onPage !== onDesktop) {
      throw new Error(`the page played another game than the desktop: ${onPage}, ${onDesktop}`);
    }
    return { warmUp, desktopWarmUp, module, desktop, whole, game: onPage };
  } finally {
    if (native) {
      native.close();
    }
    await browser.close();
  }
}

async function stillCpu(server, what) {
  const browser = await Browser.launch(engine);
  try {
    const page = await browser.newPage();
    if (what === 'empty') {
      await page.open(`${server.url}/empty.html`);
    } else if (what === 'title') {
      await page.open(`${server.url}/page/`);
      await page.waitFor(`!document.getElementById('field').hidden`);
    } else {
      await page.open(`${server.url}/test-page/?seed=3`);
      await page.waitFor(`!document.getElementById('field').hidden`);
      await page.key('keyDown', 'Space');
      await page.waitFor(`platterunTest.state === ${Playing}`);
      await page.key('keyUp', 'Space');
      await page.waitFor(`platterunTest.state === ${GameOver}`);
    }
    // A second to settle, then the measurement.
    await new Promise(resolve => setTimeout(resolve, 1000));
    const ticks = what === 'game-over' ? 'platterunTest.ticks' : '0';
    const ticksBefore = await page.evaluate(ticks);
    const before = groupCpu(browser.pid);
    const start = process.hrtime.bigint();
    await new Promise(resolve => setTimeout(resolve, seconds * 1000));
    const used = groupCpu(browser.pid) - before;
    const wall = Number(process.hrtime.bigint() - start) / 1e9;
    const rate = ((await page.evaluate(ticks)) - ticksBefore) / wall;
    return { cpu: 100 * used / wall, rate };
  } finally {
    await browser.close();
  }
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'platterun-measure-'));
  fs.symlinkSync(path.resolve(pageDir), path.join(root, 'page'));
  fs.symlinkSync(path.resolve(testPageDir), path.join(root, 'test-page'));
  fs.writeFileSync(path.join(root, 'empty.html'), emptyPage);
  fs.symlinkSync(path.resolve(benchDir), path.join(root, 'bench'));
  fs.writeFileSync(path.join(root, 'bench.html'), `<!DOCTYPE html><html><body><script>
    var Module = { onExit: () => { window.benchDone = true; },
                   postRun: () => { window.benchDone = true; } };
    </script><script src="/bench/page_bench_web.js"></script></body></html>`);
  const server = await serve(root, [], IsolatedPage);
  console.log(`${engine}, ${new Date().toISOString()}, load average ${os.loadavg().map(l => l.toFixed(1)).join(' ')}`);
  for (const line of await benchmark(server)) {
    console.log(`in the browser's engine, ${line}`);
  }
  const range = values => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;
  for (const plates of [100, 1000]) {
    const { warmUp, desktopWarmUp, module, desktop, whole, game } = await perTick(server, plates);
    const ratios = module.map((us, round) => us / desktop[round]);
    const mean = values => values.reduce((sum, value) => sum + value, 0) / values.length;
    const partRatios = warmUp.map((us, part) => (us / desktopWarmUp[part]).toFixed(2));
    console.log(`${plates} plates, the first ${WarmUpTicks} ticks at the game's pace: module ` +
                `frame ${mean(warmUp).toFixed(1)} us against the desktop's ` +
                `${mean(desktopWarmUp).toFixed(1)} us: ${(mean(warmUp) / mean(desktopWarmUp)).toFixed(2)}x; ` +
                `by ${WarmUpPart} ticks ${partRatios.join(' ')}x (the page ` +
                `${warmUp.map(us => us.toFixed(0)).join(' ')} us)`);
    console.log(`${plates} plates, ${Rounds} rounds of ${RoundTicks} ticks after them (at the ` +
                `end ${game}): module frame ${median(module).toFixed(1)} us against the ` +
                `desktop's ${median(desktop).toFixed(1)} us (medians), round by round ` +
                `${median(ratios).toFixed(2)}x (${range(ratios)}); whole step ` +
                `${median(whole).toFixed(1)} us a tick`);
  }
  for (let round = 0; round < (seconds > 0 ? 2 : 0); ++round) {
    for (const what of ['empty', 'title', 'empty', 'game-over']) {
      const { cpu, rate } = await stillCpu(server, what);
      console.log(`${what}: ${cpu.toFixed(2)}% of a core` +
                  (rate ? `, ${rate.toFixed(2)} ticks a second` : ''));
    }
  }
  console.log(`load average ${os.loadavg().map(l => l.toFixed(1)).join(' ')}`);
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
}

main();
