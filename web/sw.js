// Keeps the site for offline use. The build writes in the cache's name, made from the content of
// every file, and the two lists. Files named by a hash of their content never change under their
// name: they come from the cache first. The rest (the page, its documents) come from the network
// first, so that every update arrives, and from the cache where the network is gone.
'use strict';

const cacheName = 'zelvane-@CONTENT@';
const hashedFiles = @HASHED@;
const otherFiles = @OTHER@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll([...hashedFiles, ...otherFiles].map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// The caches of older builds are dropped once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zelvane-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

const hashed = new Set(hashedFiles.map((file) => new URL(file, self.registration.scope).href));

async function cacheFirst(request) {
  const kept = await caches.match(request, { cacheName });
  return kept || fetch(request);
}

async function networkFirst(request) {
  try {
    const response = await fetch(request);
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  } catch (error) {
    const kept = await caches.match(request, { cacheName, ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(hashed.has(request.url) ? cacheFirst(request) : networkFirst(request));
});
