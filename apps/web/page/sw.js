// The service worker that keeps the page playable offline. Its install caches the page's shell; every
// other same-origin GET (the game, its bundle) is cached as the page fetches it, so a first visit
// downloads each file once. A new build has a new version: its worker takes a new cache and drops the
// old ones. Requests to other origins are never touched (the page makes none).
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'snugtail-' + VERSION;
var SHELL = @SHELL@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL);
  }).then(function () {
    return self.skipWaiting();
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
        if (response.ok && response.type === 'basic') cache.put(key, response.clone());
        return response;
      });
    });
  }));
});
