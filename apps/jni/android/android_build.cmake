# The Android build (the `android` preset): the JNI library alone, for one ABI of the NDK. It takes the
# engine core, the backends a device uses (GLES2, the picture decoders, the Java host, the file store)
# and the game; no desktop backend, host, test or benchmark. The asset generator does not run here: an
# Android host packages the pictures and sounds a desktop build generates (build/release/assets).
#
# What the NDK lacks and the build needs:
#   - libjpeg-turbo cross-built for the ABI as a position-independent static archive
#     (-DENABLE_SHARED=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON), found through pkg-config
#     (PKG_CONFIG_LIBDIR pointing at its lib/pkgconfig folder): the preset's SNUG_JPEG_STATIC links it
#     into the library, so an app ships one .so and the C++ runtime (libc++_shared.so);
#   - stb's two headers (stb_image.h, stb_image_write.h), copied from Debian's libstb-dev when present, or
#     from SNUG_STB_DIR (a folder holding stb/stb_image.h).
# The preset also sets ANDROID_SUPPORT_FLEXIBLE_PAGE_SIZES (NDK r27 and later) beside the library's own
# -Wl,-z,max-page-size=16384, for devices with 16 KB pages.
# Nothing of this has been run on these machines, which have no NDK.

set(SNUG_STB_DIR "" CACHE PATH "A folder holding stb/stb_image.h and stb/stb_image_write.h")
set(_stb ${CMAKE_BINARY_DIR}/stb_include)
foreach(header stb_image.h stb_image_write.h)
  if(SNUG_STB_DIR)
    set(_from ${SNUG_STB_DIR}/stb/${header})
  else()
    set(_from /usr/include/stb/${header})
  endif()
  if(NOT EXISTS ${_from})
    message(FATAL_ERROR "Android build: ${_from} not found; set SNUG_STB_DIR")
  endif()
  # Only these two, so that no other host header can reach the NDK's compiler.
  file(COPY ${_from} DESTINATION ${_stb}/stb)
endforeach()
include_directories(SYSTEM ${_stb})

# The engine core and the backends a device uses (engine/CMakeLists.txt picks them for ANDROID).
add_subdirectory(${CMAKE_SOURCE_DIR}/engine ${CMAKE_BINARY_DIR}/engine)
add_subdirectory(${CMAKE_SOURCE_DIR}/game ${CMAKE_BINARY_DIR}/game)
add_subdirectory(${CMAKE_SOURCE_DIR}/runtime ${CMAKE_BINARY_DIR}/runtime)
add_subdirectory(${CMAKE_SOURCE_DIR}/apps/jni ${CMAKE_BINARY_DIR}/apps/jni)
