// The service worker that keeps the page playable offline. Its install caches the page's shell; every
// other same-origin GET (the game, its bundles) is cached as the page fetches it, so a first visit
// downloads each file once. Requests to other origins are never touched (the page makes none).
//
// A new build has a new version and a cache of its own. Its worker installs beside the one serving
// the page and waits: it never takes over in the middle of a load (taking over then, and dropping the
// old cache under a page still reading from it, is what once left a reloading tab hanging). It takes
// over when no page uses the old one any more (the next launch), or earlier when the only page asks
// for it before it has started the game (see loader.js); only then are the old caches dropped.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'snugtail-' + VERSION;
var SHELL = @SHELL@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the browser's HTTP cache: the shell must be this version's.
    return cache.addAll(SHELL.map(function (path) { return new Request(path, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('snugtail-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// A launching page asks the waiting worker to take over; it does only while the asking page is the
// only one (a second tab may be playing on the old version, and keeps its cache until it closes), and
// otherwise says so, and the page plays the version it has.
self.addEventListener('message', function (event) {
  if (!event.data || event.data.snugtail !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then(function (windows) {
    if (windows.length <= 1) return self.skipWaiting();
    if (event.source) event.source.postMessage({ snugtail: 'staying' });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page is the same whatever its query says.
  var key = request.mode === 'navigate' ? new Request(new URL('./', self.location).href) : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: request.mode === 'navigate' }).then(function (cached) {
      if (cached) return cached;
      return fetch(request).then(function (response) {
        if (response.status === 200 && response.type === 'basic') {
          cache.put(key, response.clone()).catch(function () {}); // a full disk: served, not kept
        }
        return response;
      });
    });
  }));
});
