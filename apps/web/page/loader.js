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
  var version = document.querySelector('meta[name=snugtail-version]');
  // Which build this page is (the service worker's version), for the page's tests.
  window.snugtailVersion = version ? version.content : '';

  function progress(fraction) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
  }

  // Every dead end says what happened in a few friendly words, with a big button that starts the
  // page again; the technical reason goes to the console.
  var TEXTS = {
    load: 'The game did not load. Check the connection and try again.',
    broken: 'Oops, something went wrong. Let\'s try again!',
    webgl: 'This browser cannot show the game. Try again, or open it in another browser.',
  };
  function fail(kind, detail) {
    if (detail) console.warn('snugtail: ' + detail);
    window.snugtailFailure = kind;
    loading.style.display = '';
    loading.classList.add('failed');
    loading.querySelector('.text').textContent = TEXTS[kind] || TEXTS.broken;
  }
  window.snugtailFail = fail;
  loading.querySelector('.again').addEventListener('click', function () { location.reload(); });

  // With a service worker in charge, every later fetch of this load is cached for the next visit.
  // The first visit waits briefly for the worker to take the page over; without one the page still
  // plays, only not offline. Each launch looks for a new version; one that finds a new version waiting (installed while an earlier
  // launch played) lets it take over now, before anything of the game is fetched, and starts again
  // on it; if it stays (another tab plays the old one) this launch plays the old version.
  function serviceWorker() {
    if (!('serviceWorker' in navigator)) return Promise.resolve();
    return navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (navigator.serviceWorker.controller) {
        if (registration.waiting) return takeOver(registration.waiting);
        if (registration.installing) return installed(registration.installing).then(takeOver, function () {});
        // Looks for a new version while this one plays; a found one installs and waits for a launch.
        registration.update().catch(function () {});
        return;
      }
      return new Promise(function (resolve) {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        setTimeout(resolve, 5000);
      });
    }).catch(function () {});
  }

  // A new version still installing gets a moment to finish; one that takes longer waits for the
  // next launch.
  function installed(worker) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(reject, 2000);
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') {
          clearTimeout(timer);
          resolve(worker);
        } else if (worker.state === 'redundant') {
          clearTimeout(timer);
          reject();
        }
      });
    });
  }

  function takeOver(worker) {
    return new Promise(function (resolve) {
      var timer = setTimeout(resolve, 3000);
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        clearTimeout(timer);
        location.reload();
      }, { once: true });
      navigator.serviceWorker.addEventListener('message', function (event) {
        if (event.data && event.data.snugtail === 'staying') {
          clearTimeout(timer);
          resolve();
        }
      });
      worker.postMessage({ snugtail: 'take-over' });
    });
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
        fail('broken', 'the game stopped: ' + what);
      },
    };
    var script = document.createElement('script');
    script.src = 'snugtail.js';
    script.onerror = function () { fail('load', 'snugtail.js did not load'); };
    document.body.appendChild(script);
  }

  progress(0);
  serviceWorker().then(fetchBundle).then(startGame).catch(function (error) {
    fail('load', error.message);
  });
})();
