// Settings in the page's localStorage. A browser with storage switched off throws on every access:
// that reads as "no item" and "not kept", never as an error on the page.
mergeInto(LibraryManager.library, {
  snug_storage_get: function (keyPtr) {
    try {
      var item = window.localStorage.getItem(UTF8ToString(keyPtr));
      return item === 'true' ? 1 : item === 'false' ? 0 : -1;
    } catch (e) {
      return -1;
    }
  },
  snug_storage_set: function (keyPtr, value) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), value ? 'true' : 'false');
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
