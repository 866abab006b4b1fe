// A photo as a PNG download: the pixels go through a canvas (the browser's own PNG encoder) and a
// link with a download name. The pixels are copied out at once, so the caller may free them.
mergeInto(LibraryManager.library, {
  snug_photo_download: function (rgba, width, height, namePtr) {
    var name = UTF8ToString(namePtr);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    if (!context) return 0;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    context.putImageData(pixels, 0, 0);
    canvas.toBlob(function (blob) {
      if (!blob) return;
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    }, 'image/png');
    return 1;
  },
});
