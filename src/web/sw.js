// Keeps Orbelin's page in the browser so that it opens offline once it has been opened online.
// The page is one file, so the cache holds it and what installing needs; a new build has a new name.
const cacheName = 'orbelin-@VERSION@-@BUILD@';
const files = ['orbelin.html', 'manifest.webmanifest', 'orbelin.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cached page first: it needs nothing from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
