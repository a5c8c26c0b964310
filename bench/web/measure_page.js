// Measures the page in Debian's headless Chromium (no GPU), or Firefox ESR, side by side with the
// desktop's build of the same rules and composer:
//   node measure_page.js PAGE_DIR TEST_PAGE_DIR BENCH_DIR [SECONDS [ENGINE]]
// ENGINE is chromium (unless given) or firefox.
// - the tick benchmark (page_bench.cpp) in the browser's engine: a tick and its compose;
// - the page's work per tick at 100 and 1,000 plates, in the page itself: the module's frame
//   alone (tick and compose) and the whole step (also putImageData of every changed
//   rectangle), each the mean over 2,000 ticks of a game that plays on, the fastest of three
//   rounds taken in turns;
// - the browser's CPU (all its processes, from /proc) over SECONDS (10 unless given) on the
//   still title screen, the still game-over screen, and an empty page with the same canvas and
//   an idle requestAnimationFrame loop, taken in turns.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('../../tests/web/browsers.js');
const { serve } = require('../../tests/web/server.js');

const [pageDir, testPageDir, benchDir] = process.argv.slice(2, 5);
const seconds = Number(process.argv[5] || 10);
const engine = process.argv[6] || 'chromium';
const ClockTicks = 100; // USER_HZ of /proc/PID/stat
const Playing = 1, GameOver = 2;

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

async function perTick(server, plates) {
  const browser = await Browser.launch(engine);
  try {
    const page = await browser.newPage();
    await page.open(`${server.url}/test-page/?seed=1`);
    await page.waitFor(`!document.getElementById('field').hidden`);
    await page.key('keyDown', 'Space');
    await page.waitFor(`platterunTest.state === ${Playing}`);
    await page.key('keyUp', 'Space');
    return await page.evaluate(`(() => {
      const t = platterunTest, m = t.module;
      t.measuring = true;
      m._pr_test_crowd(${plates - 1});
      let time = Math.floor(performance.now()) + 1000;
      const run = (ticks, work) => {
        const start = performance.now();
        for (let i = 0; i < ticks; ++i) {
          time += 20;
          work(time);
          m._pr_test_play_on();
        }
        return (performance.now() - start) * 1000 / ticks;
      };
      run(200, t.step);
      let module = Infinity, whole = Infinity;
      for (let round = 0; round < 3; ++round) {
        module = Math.min(module, run(2000, now => m._pr_frame(now, 0)));
        whole = Math.min(whole, run(2000, t.step));
      }
      return { module, whole };
    })()`);
  } finally {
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
  const server = await serve(root);
  console.log(`${engine}, ${new Date().toISOString()}, load average ${os.loadavg().map(l => l.toFixed(1)).join(' ')}`);
  for (const line of await benchmark(server)) {
    console.log(`in the browser's engine, ${line}`);
  }
  for (const plates of [100, 1000]) {
    const { module, whole } = await perTick(server, plates);
    console.log(`${plates} plates: module frame ${module.toFixed(1)} us, whole step ` +
                `${whole.toFixed(1)} us a tick`);
  }
  for (let round = 0; round < 2; ++round) {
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
