// The page as an installed game: its manifest, icons and favicon, and its service worker, which
// keeps the files of one build so that a reload without the network plays, and lets a new build
// in only whole. The cases run in page_cases.js, which hands them its checks.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// How the build writes the worker (src/web/page_worker.cmake), for a second build in a test.
const workerCommand = process.env.WORKER_COMMAND;
const workerTemplate = process.env.WORKER_TEMPLATE;
const workerScript = process.env.WORKER_SCRIPT;
const keptFiles = (process.env.KEPT_FILES || '').split(',');

// Polled, since a worker that cannot install never makes navigator.serviceWorker.ready settle.
const workerReady = `navigator.serviceWorker.getRegistration()
  .then(r => r !== undefined && r.active !== null && r.active.state === 'activated')`;
// The registration of the page's worker, from any page of the host.
const registration = `navigator.serviceWorker.getRegistration('/page/')`;
// What the page is served of its module and its script now, through its worker if it has one.
const served = `Promise.all(['shell.js', 'platterun.wasm'].map(name =>
    fetch(name).then(r => r.arrayBuffer())
      .then(b => crypto.subtle.digest('SHA-256', b))
      .then(d => [...new Uint8Array(d)].map(x => x.toString(16).padStart(2, '0')).join(''))))`;
// Asks the browser to look for a new worker on the host, and tells what came of the worker it
// found: 'redundant' for one that would not install, 'installed' for one that waits. The update
// settles once its worker is installing, and the browser looks for one worker at a time.
const tryUpdate = `(async () => {
  const r = await ${registration};
  await r.update().catch(() => {});
  const w = r.installing;
  if (!w) {
    return r.waiting ? 'installed' : 'nothing new';
  }
  return new Promise(resolve => {
    const look = () => (w.state === 'redundant' || w.state === 'installed') && resolve(w.state);
    w.addEventListener('statechange', look);
    look();
  });
})()`;

function sha256(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// A second build of the page in folder, from the first: one change that reaches both the page's
// script and its module (a custom section, which WebAssembly skips), and the worker written for
// them as the build writes it.
function secondBuild(first, folder) {
  fs.cpSync(first, folder, { recursive: true });
  fs.appendFileSync(path.join(folder, 'shell.js'), 'window.platterunBuild = 2;\n');
  const name = Buffer.from('build');
  const payload = Buffer.from('2');
  fs.appendFileSync(path.join(folder, 'platterun.wasm'), Buffer.concat([
    Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
  execFileSync(workerCommand, [`-DPAGE_DIR=${folder}`, `-DTEMPLATE=${workerTemplate}`, '-P',
                               workerScript, ...keptFiles]);
  const version = fs.readFileSync(path.join(folder, 'service-worker.js'), 'latin1')
    .match(/const Version = '([0-9a-f]+)'/)[1];
  return { version, shell: sha256(path.join(folder, 'shell.js')),
           wasm: sha256(path.join(folder, 'platterun.wasm')) };
}

module.exports = ({ desktopFrame, expectCanvasShows, started, Seed }) => ({
  // Every file the page asks for is there (the favicon too), and its manifest names what an
  // installed game needs, with icons of the sizes it says.
  async installable(browser, server) {
    const page = await started(browser, `${server.url}/page/`);
    await page.waitFor(workerReady, "the page's worker");
    const manifest = await page.evaluate(`(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      m.loaded = await Promise.all(m.icons.map(icon => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve(image.naturalWidth + 'x' + image.naturalHeight);
        image.onerror = () => resolve('not an image');
        image.src = new URL(icon.src, link.href);
      })));
      return m;
    })()`);
    assert.strictEqual(manifest.name, 'Platterun');
    assert.strictEqual(manifest.short_name, 'Platterun');
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.deepStrictEqual(manifest.loaded, manifest.icons.map(icon => icon.sizes));
    const sizes = manifest.icons.map(icon => `${icon.sizes} ${icon.purpose || 'any'}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable']) {
      assert.ok(sizes.includes(wanted), `${wanted} among ${sizes}`);
    }
    // The favicon is the page's own, and no file the page or its worker asked for was missing.
    const favicon = await page.evaluate(`(async () => {
      const r = await fetch(document.querySelector('link[rel=icon]').href);
      return r.ok && r.headers.get('Content-Type');
    })()`);
    assert.strictEqual(favicon, 'image/vnd.microsoft.icon');
    assert.deepStrictEqual(server.missing, []);
    // Chromium says through the DevTools protocol what it would miss to install the page; no
    // protocol of Firefox's says so.
    if (page.devTools) {
      const { errors } = await page.devTools.send('Page.getAppManifest');
      assert.deepStrictEqual(errors, []);
      const { installabilityErrors } = await page.devTools.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, []);
    }
  },

  // Once the page's worker is ready the host can go from the network: a reload shows the title
  // as the desktop draws it, and Space starts a game.
  async offline_reload(browser, server) {
    const expected = desktopFrame(`seed ${Seed}\n`, 'title');
    const page = await started(browser, `${server.url}/page/`);
    await page.waitFor(workerReady, "the page's worker");
    await server.close();
    await page.reload();
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame offline');
    assert.strictEqual(await page.evaluate('navigator.serviceWorker.controller !== null'), true);
    await expectCanvasShows(page, expected, 1, 'title-offline');
    await page.key('keyDown', 'Space');
    await page.waitFor(`document.title === 'Platterun:0'`, 'the playing caption offline');
    await page.key('keyUp', 'Space');
  },

  // A second build reaches a host file by file. While the host has only part of it, the page
  // keeps the first build whole; with all of it, the second waits until no page of the first
  // is open, then every file the page is served is the second build's, and the first build's
  // files are gone from the browser.
  async update_whole(browser, server, root) {
    const site = path.join(root, 'page');
    const first = { shell: sha256(path.join(site, 'shell.js')),
                    wasm: sha256(path.join(site, 'platterun.wasm')) };
    const second = secondBuild(site, path.join(root, 'second-build'));
    const upload = name => fs.copyFileSync(path.join(root, 'second-build', name),
                                           path.join(site, name));
    fs.writeFileSync(path.join(root, 'outside.html'), '<!DOCTYPE html><title>outside</title>');

    let page = await started(browser, `${server.url}/page/`);
    await page.waitFor(workerReady, "the first build's worker");
    const firstServed = [first.shell, first.wasm];

    upload('service-worker.js');
    upload('shell.js');
    assert.strictEqual(await page.evaluate(tryUpdate), 'redundant');
    await page.reload();
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
    assert.deepStrictEqual(await page.evaluate(served), firstServed);
    assert.strictEqual(await page.evaluate('window.platterunBuild'), undefined);

    upload('platterun.wasm');
    await page.evaluate(tryUpdate);
    await page.waitFor(`${registration}.then(r => r.waiting !== null)`,
                       "the second build's worker waiting");
    await page.reload();
    await page.waitFor(`!document.getElementById('field').hidden`, 'the first frame');
    assert.deepStrictEqual(await page.evaluate(served), firstServed);
    assert.strictEqual(await page.evaluate('window.platterunBuild'), undefined);

    await page.close();
    const outside = await browser.newPage();
    await outside.open(`${server.url}/outside.html`);
    await outside.waitFor(`(async () => {
      const r = await ${registration};
      return r && !r.waiting && r.active && r.active.state === 'activated';
    })()`, "the second build's worker taking over");
    const kept = await outside.evaluate('caches.keys()');
    assert.deepStrictEqual(kept, [`platterun ${server.url}/page/ ${second.version}`]);

    page = await started(browser, `${server.url}/page/`);
    assert.deepStrictEqual(await page.evaluate(served), [second.shell, second.wasm]);
    assert.strictEqual(await page.evaluate('window.platterunBuild'), 2);
    await page.key('keyDown', 'Space');
    await page.waitFor(`document.title === 'Platterun:0'`, "a game of the second build");
  },
});
