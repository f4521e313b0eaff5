// Keeps every file of the page, so that after one visit it opens with no
// network at all. scripts/web.sh writes the list and a version that changes
// with the files, so that a new build replaces the old cache whole.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'quince-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quince-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first: the files never change within a version. A page address
// with a query or a fragment is still the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const request = event.request.mode === 'navigate' ? './' : event.request;
    const hit = await cache.match(request, {ignoreSearch: true});
    return hit || fetch(event.request);
  }));
});
