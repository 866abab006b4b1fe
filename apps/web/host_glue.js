// The page's events that html5.h does not cover, for the web host (web_host.cpp).
mergeInto(LibraryManager.library, {
  snug_host_alert: function (textPtr) {
    window.alert(UTF8ToString(textPtr));
  },

  // The browser's back button as the game's back key: the page keeps one extra history entry of its
  // own, and each back press takes it away, tells the game and puts it back. The first gesture
  // unlocks audio (browsers keep it silent before one). Nothing on the canvas scrolls, zooms, selects
  // or opens a menu.
  snug_host_install_page_events: function () {
    if (!history.state || !history.state.snugtail) history.pushState({ snugtail: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ snugtail: true }, '');
      _snug_web_back_key();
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
    ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
      canvas.addEventListener(type, function (e) { e.preventDefault(); });
    });
    canvas.addEventListener('wheel', function (e) { e.preventDefault(); }, { passive: false });
  },
});
