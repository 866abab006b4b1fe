// The browser's picture decoding for the game (browser_picture_decoder.hpp). createImageBitmap decodes a
// file on the browser's own threads; the bitmap is then uploaded to a texture of a small WebGL context of
// ours, unpremultiplied and without colour conversion, and read back into the room the game gives for
// it, so the pixels are exactly the file's straight-alpha ones (a 2D canvas keeps its pixels
// premultiplied and would round the colour of faint pixels and drop it under transparent ones).
// Module.snugPicturesOut counts the decodes under way, for the page's waiting sign and its tests, and
// Module.snugPicturesStarted every decode since the start.
mergeInto(LibraryManager.library, {
  $snugPictures: {
    gl: null,
    texture: null,
    framebuffer: null,

    // The read-back context, made again should the browser have taken it away.
    context: function () {
      if (snugPictures.gl && !snugPictures.gl.isContextLost()) return snugPictures.gl;
      var canvas = document.createElement('canvas');
      canvas.width = 1;
      canvas.height = 1;
      var gl = canvas.getContext('webgl', {
        alpha: true, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
        preserveDrawingBuffer: false,
      });
      if (!gl) return null;
      snugPictures.gl = gl;
      snugPictures.texture = gl.createTexture();
      snugPictures.framebuffer = gl.createFramebuffer();
      gl.bindTexture(gl.TEXTURE_2D, snugPictures.texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.pixelStorei(gl.PACK_ALIGNMENT, 4);
      return gl;
    },

    // The bitmap's rows, top first (the texture's first row is the picture's top, and so is the
    // framebuffer's row 0), into `out`.
    read: function (bitmap, out) {
      var gl = snugPictures.context();
      if (!gl) return false;
      // An error a failed picture left behind would otherwise be this one's.
      while (gl.getError() !== gl.NO_ERROR && !gl.isContextLost()) {}
      gl.bindTexture(gl.TEXTURE_2D, snugPictures.texture);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.bindFramebuffer(gl.FRAMEBUFFER, snugPictures.framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, snugPictures.texture, 0);
      if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) return false;
      gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, out);
      // A small texture again, so the context does not hold the last picture.
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      return gl.getError() === gl.NO_ERROR;
    },

    finish: function (ticket, ok) {
      Module['snugPicturesOut'] -= 1;
      _snug_web_picture_done(ticket, ok ? 1 : 0);
    },
  },

  snug_web_picture_start__deps: ['$snugPictures', 'snug_web_picture_pixels', 'snug_web_picture_done'],
  snug_web_picture_start: function (ticket, bytes, length) {
    Module['snugPicturesOut'] = (Module['snugPicturesOut'] || 0) + 1;
    Module['snugPicturesStarted'] = (Module['snugPicturesStarted'] || 0) + 1;
    var copy = HEAPU8.slice(bytes, bytes + length);
    // Started after the game's frame: making the file and handing it to the decoder cost the frame
    // that asks (a scene's build asks for many at once) several milliseconds.
    new Promise(function (started) { setTimeout(started, 0); }).then(function () {
      return createImageBitmap(new Blob([copy]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    }).then(function (bitmap) {
      // Every decode ends in one finish, whatever throws on the way: the waiting sign and the game both
      // count on it.
      var ok = false;
      try {
        var width = bitmap.width;
        var height = bitmap.height;
        var at = _snug_web_picture_pixels(ticket, width, height);
        // After the call: growing the game's memory for the room replaces HEAPU8.
        ok = at !== 0 && snugPictures.read(bitmap, HEAPU8.subarray(at, at + width * height * 4));
      } catch (error) {
        console.warn('snugtail: a decoded picture could not be read: ' + error);
      } finally {
        bitmap.close();
        snugPictures.finish(ticket, ok);
      }
    }, function (error) {
      console.warn('snugtail: the browser could not decode a picture: ' + error);
      snugPictures.finish(ticket, false);
    });
  },
});
