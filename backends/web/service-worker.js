// The page's service worker: it keeps the page's files for a visit without the network.
// The build writes the version and each file's SHA-256 digest into it (make_worker.cmake),
// so each release is a new worker with a cache of its own, "quillane-" and the version.
//
// - Install: every file into the release's cache, each checked against its digest; a file
//   of another release (a server half way through an update, a stale copy in the HTTP
//   cache) is fetched once more past the HTTP cache, and when it still differs the
//   install fails and the cache is removed, so no cache ever mixes two releases.
// - Activate, once no page of the release before is open: the caches of other releases
//   are deleted.
// - Fetch: a visit to the page (its folder or index.html), and each of its files, is
//   answered from the cache; only what is not in it goes to the network, as asked.
'use strict';

const version = '@QUILLANE_VERSION@';
const cacheName = `quillane-${version}`;
// Each file of the page with its digest, relative to the worker.
const files = @QUILLANE_PAGE_FILES@;

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');

// The file's bytes as a response for the cache, or null when they are not this release's.
async function fetchChecked(name, digest, mode) {
  const response = await fetch(new Request(name, { cache: mode }));
  if (!response.ok) return null;
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) return null;
  const type = response.headers.get('Content-Type');
  return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    try {
      for (const [name, digest] of Object.entries(files)) {
        const response = await fetchChecked(name, digest, 'default') ??
          await fetchChecked(name, digest, 'reload');
        if (!response) throw new Error(`${name} is not the file of Quillane ${version}`);
        await cache.put(name, response);
      }
    } catch (error) {
      await caches.delete(cacheName);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quillane-') && name !== cacheName) await caches.delete(name);
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The folder's own address is the page (with whatever query: the fragment is not sent).
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(files, name)) return;
  event.respondWith((async () => {
    return (await caches.match(name, { cacheName })) ?? fetch(request);
  })());
});
