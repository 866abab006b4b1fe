// The page's loader: registers the service worker that keeps the page offline, fetches the game's
// asset bundle from this origin with a progress bar, then starts the game (snugtail.js).
//
// The query may ask for test modes: ?frames=manual draws frames only when asked (Module._snug_web_frames).
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var bar = loading.querySelector('.bar');
  var query = new URLSearchParams(location.search);

  function progress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  function fail(message) {
    loading.classList.add('failed');
    loading.querySelector('.text').textContent = message;
  }

  // With a service worker in charge, every later fetch of this load is cached for the next visit.
  // The first visit waits briefly for the worker to take the page over; without one the page still
  // plays, only not offline.
  function serviceWorker() {
    if (!('serviceWorker' in navigator)) return Promise.resolve();
    return navigator.serviceWorker.register('sw.js').then(function () {
      if (navigator.serviceWorker.controller) return;
      return new Promise(function (resolve) {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        setTimeout(resolve, 5000);
      });
    }).catch(function () {});
  }

  function fetchBundle() {
    return fetch('assets.json').then(function (response) {
      if (!response.ok) throw new Error('assets.json: HTTP ' + response.status);
      return response.json();
    }).then(function (index) {
      return fetch('assets.pack').then(function (response) {
        if (!response.ok) throw new Error('assets.pack: HTTP ' + response.status);
        var total = index.bytes;
        var bytes = new Uint8Array(total);
        var received = 0;
        var reader = response.body.getReader();
        function pump() {
          return reader.read().then(function (chunk) {
            if (chunk.done) return;
            if (received + chunk.value.length > total) throw new Error('assets.pack is longer than its index says');
            bytes.set(chunk.value, received);
            received += chunk.value.length;
            progress(received / total);
            return pump();
          });
        }
        return pump().then(function () {
          if (received !== total) throw new Error('assets.pack is shorter than its index says');
          var assets = new Map();
          index.files.forEach(function (file) {
            assets.set(file[0], bytes.subarray(file[1], file[1] + file[2]));
          });
          return assets;
        });
      });
    });
  }

  function startGame(assets) {
    var args = [];
    if (query.get('frames') === 'manual') args.push('--manual-frames');
    // The analytics endpoint the page was built with; empty keeps analytics off.
    var analytics = document.querySelector('meta[name=snugtail-analytics]');
    if (analytics && analytics.content) args.push('--analytics', analytics.content);
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      snugAssets: assets,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onRuntimeInitialized: function () {
        loading.style.display = 'none';
      },
      onAbort: function (what) {
        window.snugtailAborted = String(what);
        loading.style.display = '';
        fail('Something went wrong: ' + what);
      },
    };
    var script = document.createElement('script');
    script.src = 'snugtail.js';
    script.onerror = function () { fail('The game could not be loaded.'); };
    document.body.appendChild(script);
  }

  progress(0);
  serviceWorker().then(fetchBundle).then(startGame).catch(function (error) {
    fail('The game could not be loaded: ' + error.message);
  });
})();
