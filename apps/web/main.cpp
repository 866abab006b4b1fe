// snugtail_web: the game in a browser page. The page's loader (page/loader.js) fetches the asset
// bundle, then runs this; the functions below are what the page and its tests call.

#include "apps/web/web_host.hpp"
#include "engine/services/photo_album.hpp"

#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <string>

extern "C" void snug_host_show_error(const char* text); // host_glue.js

namespace {

snug::WebHost* g_host = nullptr;

} // namespace

extern "C" {

// Frames now, for a page started with manual frames.
EMSCRIPTEN_KEEPALIVE void snug_web_frames(int count) {
    if (g_host) {
        g_host->frames(count);
    }
}

// The changed touches of one touch event of the canvas (host_glue.js): `count` of (identifier, x, y).
EMSCRIPTEN_KEEPALIVE void snug_web_touches(int phase, int count, const float* changed) {
    if (g_host && count > 0) {
        g_host->touches(phase, {changed, static_cast<std::size_t>(count) * 3});
    }
}

// The back key, from the browser's back button (host_glue.js): 1 when the game took it, 0 where it
// asks to leave (the page then goes back in the browser's history).
EMSCRIPTEN_KEEPALIVE int snug_web_back_key() {
    return g_host && g_host->backKey() ? 1 : 0;
}

// Draws the present state and returns its RGBA rows (top first, snug_web_width x snug_web_height),
// valid until the next capture; 0 when nothing could be read.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* snug_web_capture() {
    if (!g_host) {
        return nullptr;
    }
    const auto& pixels = g_host->capture();
    return pixels.empty() ? nullptr : pixels.data();
}

EMSCRIPTEN_KEEPALIVE int snug_web_width() {
    return g_host ? g_host->pixelWidth() : 0;
}

EMSCRIPTEN_KEEPALIVE int snug_web_height() {
    return g_host ? g_host->pixelHeight() : 0;
}

// A picture file that was still on its way when the game asked for it is in (page/loader.js).
EMSCRIPTEN_KEEPALIVE void snug_web_asset_arrived(const char* name) {
    if (g_host && name) {
        g_host->assetArrived(name);
    }
}

// Saves a photo of the present frame through the page's photo album; 1 when it was offered.
EMSCRIPTEN_KEEPALIVE int snug_web_save_photo() {
    if (!g_host) {
        return 0;
    }
    const auto& pixels = g_host->capture();
    snug::Photo photo{g_host->pixelWidth(), g_host->pixelHeight(), pixels};
    return g_host->photos().save(photo) ? 1 : 0;
}

} // extern "C"

int main(int argc, char** argv) {
    snug::WebHostOptions options;
    // The page's loader passes what the page was built and opened with.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--manual-frames") == 0) {
            options.manualFrames = true;
        } else if (std::strcmp(argv[i], "--analytics") == 0 && i + 1 < argc) {
            options.analyticsEndpoint = argv[++i];
        }
    }
    // The host lives as long as the page: the browser ends the page, never main.
    g_host = new snug::WebHost(options);
    if (!g_host->start()) {
        std::fprintf(stderr, "snugtail: %s\n", g_host->error().c_str());
        snug_host_show_error(g_host->error().c_str());
        return 1;
    }
    emscripten_set_main_loop_arg([](void*) { g_host->animationFrame(emscripten_get_now()); }, nullptr, 0,
                                 EM_FALSE);
    return 0;
}
