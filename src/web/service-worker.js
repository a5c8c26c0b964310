// The page's service worker: keeps the page's files so that it loads and plays without the
// network, all of one build together. The build writes into this file the page's version, drawn
// from the content of every file, and each file's SHA-256, so that every new build is a new
// worker. A new worker takes every file afresh from the host and keeps them only if each is the
// one its build made, in a cache of its own; it waits, as the browser has workers do, until no
// page of the build before it is open, then takes over and deletes the caches of the builds
// before it. So a page is always served the files of one build, never a new shell.js beside an
// old platterun.wasm, and a host that has only part of a new build keeps serving the last whole.
'use strict';

const Version = '@PAGE_VERSION@';
// The files by their names in the page's folder, each with its SHA-256.
const Files = @PAGE_FILES@;
// Two copies of the game at two places on one host keep apart.
const CachePrefix = `platterun ${self.registration.scope} `;
const CacheName = CachePrefix + Version;
const PageFile = 'index.html';

function hex(digest) {
  return [...new Uint8Array(digest)].map(b => b.toString(16).padStart(2, '0')).join('');
}

// A file of this build from the host, past the browser's HTTP cache, which may hold another's.
async function fetchFile(name) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) {
    throw new Error(`Platterun's ${name}: the host answered ${response.status}`);
  }
  const body = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== Files[name]) {
    throw new Error(`Platterun's ${name} on the host is not the one of build ${Version}`);
  }
  return response;
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const names = Object.keys(Files);
    const responses = await Promise.all(names.map(fetchFile));
    const cache = await caches.open(CacheName);
    await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CachePrefix) && name !== CacheName) {
        await caches.delete(name);
      }
    }
  })());
});

// The page's own files come from the cache; anything else goes to the network as it would.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') {
    return;
  }
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const name = url.pathname.slice(scope.pathname.length) || PageFile;
  if (!Object.hasOwn(Files, name)) {
    return;
  }
  event.respondWith((async () => {
    const kept = await caches.match(name, { cacheName: CacheName });
    return kept || fetch(event.request);
  })());
});
