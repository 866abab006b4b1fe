// Runs the audio contract program once the start button is clicked (the click unlocks audio), over
// the page's own asset bundles (../site). The output lines and the exit status are kept for the test.
(function () {
  'use strict';
  var out = document.getElementById('out');
  window.snugContract = { lines: [], status: null };
  function line(text) {
    window.snugContract.lines.push(text);
    out.textContent += text + '\n';
  }
  document.getElementById('start').addEventListener('click', function () {
    fetch('../site/assets.json').then(function (r) { return r.json(); }).then(function (index) {
      // Every bundle of the page, whole, before the program starts.
      return Promise.all(index.bundles.map(function (bundle) {
        return fetch('../site/' + bundle.file).then(function (r) { return r.arrayBuffer(); }).then(function (buffer) {
          return { bundle: bundle, bytes: new Uint8Array(buffer) };
        });
      })).then(function (fetched) {
        var assets = new Map();
        fetched.forEach(function (entry) {
          entry.bundle.files.forEach(function (f) { assets.set(f[0], entry.bytes.subarray(f[1], f[1] + f[2])); });
        });
        window.Module = {
          snugAssets: assets,
          print: line,
          printErr: line,
          onRuntimeInitialized: function () { window.Module.snugAudio.unlock(); },
          onExit: function (status) { window.snugContract.status = status; },
        };
        var script = document.createElement('script');
        script.src = 'snug_web_audio_contract.js';
        document.body.appendChild(script);
      });
    });
  });
})();
