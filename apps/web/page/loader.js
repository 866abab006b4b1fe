// The page's loader: registers the service worker that keeps the page offline, fetches the game
// (snugtail.js and its wasm) and its front bundle in parallel from this origin with a progress bar,
// starts the game, and then fetches the activity bundles in the background while the child plays.
//
// The query may ask for test modes: ?frames=manual draws frames only when asked (Module._snug_web_frames);
// ?pictures=png and ?music=mp3 take the forms of the bundles a browser without WebP or Opus gets.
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
        // A worker that has not taken over by then (a slow line, workers blocked) leaves this
        // visit to play uncached; the next one is served and cached through it.
        setTimeout(resolve, 2000);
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

  // Whether this browser decodes lossless WebP (a one-pixel picture), asked once at start.
  function decodesWebp() {
    if (query.get('pictures') === 'png') return Promise.resolve(false); // for the page's tests
    return new Promise(function (resolve) {
      var image = new Image();
      image.onload = function () { resolve(image.width === 1); };
      image.onerror = function () { resolve(false); };
      image.src = 'data:image/webp;base64,UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==';
    });
  }

  // Whether this browser's Web Audio decodes Opus in Ogg (a tenth of a second of silence), asked once
  // at start, on an offline context, since the page has had no gesture yet. The decoded length must be
  // the tenth of a second exactly: a decoder that kept the codec's delay or padding (the Ogg stream's
  // pre-skip and last granule say what to drop) would put a gap into every loop of the music.
  var OPUS_PROBE = 'T2dnUwACAAAAAAAAAAAAAAAAAAAAAAIotXIBE09wdXNIZWFkAQE4AYC7AAAAAABPZ2dTAAAAAAAAAAAAAAAAAAABAAAASZW+' +
    'VAEuT3B1c1RhZ3MGAAAAZmZtcGVnAQAAABQAAABlbmNvZGVyPUxhdmMgbGlib3B1c09nZ1MABPgTAAAAAAAAAAAAAAIAAABB' +
    'ShkFBgcGBgYGBggL5jsjq2AICKyzDsYICKyzDsYICKyzDsYICKyzDsYICKyzDsY=';
  function decodesOpus() {
    if (query.get('music') === 'mp3') return Promise.resolve(false); // for the page's tests
    var Context = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Context) return Promise.resolve(false);
    var bytes = Uint8Array.from(atob(OPUS_PROBE), function (c) { return c.charCodeAt(0); });
    return new Promise(function (resolve) {
      try {
        new Context(1, 1, 44100).decodeAudioData(bytes.buffer, function (buffer) {
          resolve(Math.abs(buffer.length - 4410) <= 2);
        }, function () { resolve(false); });
      } catch (e) {
        resolve(false);
      }
    });
  }

  // The bundles' index, each bundle in the form this browser can read: where it has no WebP the
  // pictures come as PNG, where it has no Opus the music as MP3 (the same files by name).
  function fetchIndex() {
    return Promise.all([fetch('assets.json').then(function (response) {
      if (!response.ok) throw new Error('assets.json: HTTP ' + response.status);
      return response.json();
    }), decodesWebp(), decodesOpus()]).then(function (all) {
      var index = all[0];
      window.snugtailPictures = all[1] ? 'webp' : 'png';
      window.snugtailMusic = all[2] ? 'opus' : 'mp3';
      index.bundles.forEach(function (bundle) {
        var forms = bundle.forms || {};
        var lacks = [];
        if (!all[1] && forms.png) lacks.push('png');
        if (!all[2] && forms.mp3) lacks.push('mp3');
        var form = forms[lacks.join('-')];
        if (form) Object.assign(bundle, form);
      });
      return index;
    });
  }

  // One bundle's bytes, streamed, with `onProgress(fraction)` as they come.
  function fetchBundle(bundle, onProgress) {
    return fetch(bundle.file).then(function (response) {
      if (!response.ok) throw new Error(bundle.file + ': HTTP ' + response.status);
      var total = bundle.bytes;
      var bytes = new Uint8Array(total);
      var received = 0;
      var reader = response.body.getReader();
      function pump() {
        return reader.read().then(function (chunk) {
          if (chunk.done) return;
          if (received + chunk.value.length > total) throw new Error(bundle.file + ' is longer than its index says');
          bytes.set(chunk.value, received);
          received += chunk.value.length;
          onProgress(received / total);
          return pump();
        });
      }
      return pump().then(function () {
        if (received !== total) throw new Error(bundle.file + ' is shorter than its index says');
        return bytes;
      });
    });
  }

  // The game's files by name (page_assets.js reads them), and the pictures still on their way, by
  // name with their size: a scene that asks for one of those gets a stand-in of that size (see
  // engine/backends/web/pending_picture.hpp) and waits under the waiting sign until its bundle is in.
  var assets = new Map();
  var pending = new Map();
  var wanted = new Set();
  // The bundles whose pictures the scene on screen drew as stand-ins: the waiting sign stays until
  // they are in.
  var waitingFor = new Set();
  var waiting = document.getElementById('waiting');
  // For the page's tests: each bundle's state, tries and times.
  var bundles = window.snugtailBundles = {};

  // The files of a bundle that comes in. The stand-ins the game was given for some of them are drawn
  // transparent: the game decodes those pictures again from their files (the browser's decodes, like
  // every picture's), and the waiting sign goes once the last of them is in and drawn.
  function addBundle(bundle, bytes) {
    bundle.files.forEach(function (file) {
      assets.set(file[0], bytes.subarray(file[1], file[1] + file[2]));
      pending.delete(file[0]);
    });
    bundles[bundle.name].state = 'done';
    bundles[bundle.name].done = performance.now();
    var arrived = [];
    wanted.forEach(function (name) { if (assets.has(name)) arrived.push(name); });
    arrived.forEach(function (name) {
      wanted.delete(name);
      window.Module.ccall('snug_web_asset_arrived', null, ['string'], [name]);
    });
    waitingFor.delete(bundle.number);
    if (arrived.length > 0 && waitingFor.size === 0) hideSignOnceDecoded();
  }

  function hideSignOnceDecoded() {
    var frames = 0;
    function check() {
      if (waitingFor.size > 0) return; // a scene drew a picture of a bundle still on its way meanwhile
      // Two animation frames after the last decode: its pixels are uploaded and drawn by then.
      frames = (window.Module.snugPicturesOut || 0) > 0 ? 0 : frames + 1;
      if (frames > 2) waiting.classList.remove('shown');
      else requestAnimationFrame(check);
    }
    requestAnimationFrame(check);
  }

  // The activity bundles, one after another in the order a child meets them, while the game plays.
  // A bundle that fails (a dropped line) is fetched again after a while, and only that bundle.
  function streamRest(rest) {
    if (rest.length === 0) return;
    var bundle = rest[0];
    var state = bundles[bundle.name];
    state.state = 'loading';
    state.tries += 1;
    state.started = state.started || performance.now();
    fetchBundle(bundle, function (fraction) {
      state.fraction = fraction;
      waiting.style.setProperty('--done', Math.round(fraction * 100) + '%');
    }).then(function (bytes) {
      addBundle(bundle, bytes);
      streamRest(rest.slice(1));
    }, function (error) {
      state.state = 'retrying';
      console.warn('snugtail: ' + error.message + '; trying again');
      setTimeout(function () { streamRest(rest); }, Math.min(30000, 1000 * Math.pow(2, state.tries - 1)));
    });
  }

  function startGame(index) {
    var args = [];
    if (query.get('frames') === 'manual') args.push('--manual-frames');
    // The analytics endpoint the page was built with; empty keeps analytics off.
    var analytics = document.querySelector('meta[name=snugtail-analytics]');
    if (analytics && analytics.content) args.push('--analytics', analytics.content);
    index.bundles.forEach(function (bundle, number) {
      bundle.number = number;
      bundle.files.forEach(function (file) {
        var size = index.sizes && index.sizes[file[0]];
        if (size) pending.set(file[0], [size[0], size[1], number]);
      });
    });
    index.bundles.forEach(function (bundle) {
      bundles[bundle.name] = { state: 'queued', tries: 0, bytes: bundle.bytes, file: bundle.file };
    });

    // The game's script and its wasm come in parallel with the front bundle; main runs once both are in.
    var runtimeReady = false;
    var frontReady = false;
    function run() {
      if (!runtimeReady || !frontReady) return;
      loading.style.display = 'none';
      window.Module.callMain(args);
    }
    window.Module = {
      canvas: document.getElementById('canvas'),
      noInitialRun: true,
      snugAssets: assets,
      snugPending: pending,
      snugWanted: wanted,
      snugWaiting: function (bundle) {
        waitingFor.add(bundle);
        waiting.classList.add('shown');
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onRuntimeInitialized: function () {
        runtimeReady = true;
        run();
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

    var front = index.bundles[0];
    bundles[front.name].state = 'loading';
    bundles[front.name].tries = 1;
    bundles[front.name].started = performance.now();
    return fetchBundle(front, progress).then(function (bytes) {
      addBundle(front, bytes);
      frontReady = true;
      run();
      streamRest(index.bundles.slice(1));
    });
  }

  progress(0);
  serviceWorker().then(fetchIndex).then(startGame).catch(function (error) {
    fail('load', error.message);
  });
})();
