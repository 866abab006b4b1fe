// The page's asset bundles as the game reads them. The loader (apps/web/page/loader.js) fills
// Module.snugAssets, a Map from file name to bytes, bundle by bundle; Module.snugPending names the
// pictures still on their way, with their sizes and the number of their bundle. A scene that asks for
// one of those gets a stand-in of that size (pending_picture.hpp: "SNUGWAIT", then width, height and
// the bundle's number as 32-bit little-endian) and
// the name joins Module.snugWanted, to be decoded again once it is in. Only a stand-in that is drawn
// (decoded: the page decodes them at their first draw) shows the waiting sign: one asked for ahead of
// a scene does not keep the child waiting.
mergeInto(LibraryManager.library, {
  $snugStandIn: function (name) {
    var size = Module['snugPending'] && Module['snugPending'].get(name);
    if (!size) return null;
    var bytes = new Uint8Array(20);
    bytes.set([83, 78, 85, 71, 87, 65, 73, 84]); // SNUGWAIT
    var view = new DataView(bytes.buffer);
    view.setUint32(8, size[0], true);
    view.setUint32(12, size[1], true);
    view.setUint32(16, size[2] || 0, true);
    return bytes;
  },

  snug_page_asset_size__deps: ['$snugStandIn'],
  snug_page_asset_size: function (namePtr) {
    var assets = Module['snugAssets'];
    var name = UTF8ToString(namePtr);
    var bytes = assets ? assets.get(name) : undefined;
    if (bytes) return bytes.length;
    var standIn = snugStandIn(name);
    if (!standIn) return -1;
    Module['snugWanted'].add(name);
    return standIn.length;
  },
  snug_page_waiting: function (bundle) {
    Module['snugWaiting'](bundle);
  },

  snug_page_asset_copy__deps: ['$snugStandIn'],
  snug_page_asset_copy: function (namePtr, out) {
    var name = UTF8ToString(namePtr);
    HEAPU8.set(Module['snugAssets'].get(name) || snugStandIn(name), out);
  },
});
