// Keeps every file of the page, so that after one visit it opens with no
// network at all. scripts/web.sh writes the list and a version that changes
// with the files, so that a new build replaces the old cache whole. A new
// version waits until the page's player agrees to switch (the page asks), so
// that no page changes its code under a game being played; a first visit
// takes it at once.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'quince-' + VERSION;

// Every file from the server itself, past the browser's own cache: a file the
// browser kept from the version before must not be kept as this version's.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'quince-switch') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quince-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first: the files never change within a version. A page address
// with a query or a fragment is still the page; a deeper address within the
// page's scope (an old link, a typo) goes to the page itself, whose files are
// found from there.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  if (event.request.mode === 'navigate') {
    const url = new URL(event.request.url);
    const scope = new URL(self.registration.scope);
    if (url.pathname !== scope.pathname && url.pathname !== scope.pathname + 'index.html') {
      event.respondWith(Response.redirect(scope.href + url.search, 302));
      return;
    }
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const request = event.request.mode === 'navigate' ? './' : event.request;
    const hit = await cache.match(request, {ignoreSearch: true});
    return hit || fetch(event.request);
  }));
});
