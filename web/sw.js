// The game's service worker: the build's files kept in a cache named after their contents, served
// from there first, so a second visit starts without the network and the game plays offline. A
// new build is a new worker (its version differs): the browser fetches it and its files in the
// background, and it takes over on the next start, when no page runs the old one.
// scripts/build-web writes the version and the file list in place of the two marks below.
'use strict';

const kVersion = '@ZDRIVE_VERSION@';
const kFiles = ['./', ...'@ZDRIVE_FILES@'.split(' ')];
const kCache = `zdrive-${kVersion}`;

self.addEventListener('install', (event) => {
  // Checked with the server (ETags): these bytes must be this version's, but the page's first
  // download, already in the HTTP cache, need not come down a second time.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('zdrive-') && name !== kCache) await caches.delete(name);
    await self.clients.claim();  // the first visit's page too, so it can go offline at once
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page's query (seed, scene, script …) is the game's, not another file.
    const kept = await cache.match(request.mode === 'navigate' ? './' : request, {ignoreSearch: true});
    return kept || fetch(request);
  })());
});

// The page asks which version serves it.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.source) event.source.postMessage({version: kVersion});
});
