// The page's events that html5.h does not cover, for the web host (web_host.cpp).
mergeInto(LibraryManager.library, {
  // The game drew its first frame: the page is ready for play (and for its tests and benchmarks).
  snug_host_first_frame: function () {
    window.snugtailFirstFrame = performance.now();
    window.snugtailReady = true;
  },

  // The game cannot run here (no usable WebGL): the page's error screen, with the reason in the
  // console (see loader.js).
  snug_host_show_error: function (textPtr) {
    if (window.snugtailFail) window.snugtailFail('webgl', UTF8ToString(textPtr));
  },

  // Where the canvas sits in the page, in CSS pixels: left, top, width, height.
  snug_host_canvas_box: function (out) {
    var r = Module['canvas'].getBoundingClientRect();
    HEAPF64[(out >> 3)] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
  },

  snug_host_alert: function (textPtr) {
    window.alert(UTF8ToString(textPtr));
  },

  // The browser's back button as the game's back key: the page keeps one extra history entry of its
  // own, and each back press takes it away and tells the game. Where the game took the key the entry
  // comes back; where it did not (the splash, the home screen) the press goes on to the page before
  // the game, as a back press anywhere else would. The first gesture
  // unlocks audio (browsers keep it silent before one). Nothing on the canvas scrolls, zooms, selects
  // or opens a menu.
  snug_host_install_page_events: function () {
    function keepEntry() {
      if (!history.state || !history.state.snugtail) history.pushState({ snugtail: true }, '');
    }
    keepEntry();
    window.addEventListener('popstate', function () {
      if (_snug_web_back_key()) {
        keepEntry();
        return;
      }
      // Where there is no page before the game (a tab opened on it) the page stays, and keeps its
      // entry so that the next back press reaches the game again.
      history.back();
      setTimeout(keepEntry, 400);
    });
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) keepEntry();
    });
    function gesture() {
      var audio = Module['snugAudio'];
      if (!audio) return;
      audio.unlock();
      if (audio.context && audio.context.state === 'suspended' && !audio.suspendedByPage) {
        audio.context.resume().catch(function () {});
      }
    }
    ['touchend', 'mousedown', 'pointerup', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, gesture, { capture: true, passive: true });
    });
    document.addEventListener('visibilitychange', function () {
      var audio = Module['snugAudio'];
      if (audio) audio.setPageHidden(document.visibilityState === 'hidden');
    });
    var canvas = Module['canvas'];
    // Touches go to the game as sets of changed fingers. Only a cancelable event is kept from the
    // browser: touchcancel never is, and calling preventDefault on it only earns a console error.
    var touchBuffer = _malloc(64 * 3 * 4);
    [['touchstart', 0], ['touchmove', 1], ['touchend', 2], ['touchcancel', 3]].forEach(function (entry) {
      canvas.addEventListener(entry[0], function (e) {
        if (e.cancelable) e.preventDefault();
        var rect = canvas.getBoundingClientRect();
        var count = Math.min(e.changedTouches.length, 64);
        for (var i = 0; i < count; ++i) {
          var touch = e.changedTouches[i];
          HEAPF32[(touchBuffer >> 2) + i * 3] = touch.identifier;
          HEAPF32[(touchBuffer >> 2) + i * 3 + 1] = touch.clientX - rect.left;
          HEAPF32[(touchBuffer >> 2) + i * 3 + 2] = touch.clientY - rect.top;
        }
        _snug_web_touches(entry[1], count, touchBuffer);
      }, { passive: false });
    });
    ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
      canvas.addEventListener(type, function (e) { e.preventDefault(); });
    });
    canvas.addEventListener('wheel', function (e) { e.preventDefault(); }, { passive: false });
  },
});
