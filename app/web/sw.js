// The service worker: keeps one whole version of the site so that the game loads and plays
// offline. The build (app/web/assemble.mjs) writes in the version and the files, each with the
// SHA-256 of its bytes: a version is kept only if every file of it arrived intact, so a site
// caught half-deployed is never kept, and old and new files never mix. The page is answered
// from the kept version at once; a new version is fetched in the background, takes over, and is
// what the next visit loads. The version before it stays until the one after, for a page that
// is still running it.
const VERSION = '{{version}}';
const FILES = {{precache}};
const CACHE = 'numblaze-' + VERSION;
const SCOPE = new URL(self.registration.scope);
const PAGE = new URL('index.html', SCOPE).href;
// Files with a content hash in their name never change under that name.
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async ([path, integrity]) => {
      const url = new URL(path, SCOPE).href;
      // A hashed file an older version already has is the same bytes: no need to download it.
      const kept = HASHED.test(path) ? await caches.match(url, { ignoreVary: true }) : undefined;
      if (kept) return cache.put(url, kept);
      // The page is asked for at the address it is opened at, where the browser keeps its own
      // copy: revalidated, that is a 304 and not the page (with its script and data) again.
      const from = url === PAGE ? SCOPE.href : url;
      const response = await fetch(new Request(from, {
        integrity, cache: HASHED.test(path) ? 'default' : 'no-cache',
      }));
      if (!response.ok) throw new Error(`${path}: ${response.status}`);
      return cache.put(url, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // Names come in the order the caches were made: all but the newest older one go.
    const older = (await caches.keys()).filter((n) => n.startsWith('numblaze-') && n !== CACHE);
    await Promise.all(older.slice(0, -1).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

function isPage(url) {
  return url.origin === SCOPE.origin && (url.pathname === SCOPE.pathname || url.href.split(/[?#]/)[0] === PAGE);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (request.mode === 'navigate' && isPage(url)) {
      return (await cache.match(PAGE, { ignoreVary: true })) || fetch(request);
    }
    const hit = (await cache.match(request, { ignoreVary: true })) ||
      (HASHED.test(url.pathname) && await caches.match(request, { ignoreVary: true }));
    return hit || fetch(request);
  })());
});
