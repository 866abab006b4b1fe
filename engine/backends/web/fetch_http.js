// GET through fetch. The body and the error text are copied into the module's memory for the one
// call of snug_http_arrived and freed right after it.
mergeInto(LibraryManager.library, {
  snug_http_get: function (client, id, urlPtr) {
    var url = UTF8ToString(urlPtr);
    function deliver(status, bytes, error) {
      var data = 0;
      if (bytes && bytes.length) {
        data = _malloc(bytes.length);
        HEAPU8.set(bytes, data);
      }
      var errorPtr = 0;
      if (error) {
        var length = lengthBytesUTF8(error) + 1;
        errorPtr = _malloc(length);
        stringToUTF8(error, errorPtr, length);
      }
      try {
        _snug_http_arrived(client, id, status, data, bytes ? bytes.length : 0, errorPtr);
      } finally {
        if (data) _free(data);
        if (errorPtr) _free(errorPtr);
      }
    }
    fetch(url, { credentials: 'omit', cache: 'no-store' }).then(function (response) {
      return response.arrayBuffer().then(function (body) {
        deliver(response.status, new Uint8Array(body), response.ok ? '' : 'HTTP ' + response.status + ' ' + response.statusText);
      });
    }).catch(function (e) {
      deliver(0, null, String(e && e.message ? e.message : e));
    });
  },
});
