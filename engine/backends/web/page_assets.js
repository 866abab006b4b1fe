// The page's asset bundle as the game reads it. The loader (apps/web/page/loader.js) fills
// Module.snugAssets, a Map from file name to bytes, before the game starts.
mergeInto(LibraryManager.library, {
  snug_page_asset_size: function (namePtr) {
    var assets = Module['snugAssets'];
    var bytes = assets ? assets.get(UTF8ToString(namePtr)) : undefined;
    return bytes ? bytes.length : -1;
  },
  snug_page_asset_copy: function (namePtr, out) {
    HEAPU8.set(Module['snugAssets'].get(UTF8ToString(namePtr)), out);
  },
});
