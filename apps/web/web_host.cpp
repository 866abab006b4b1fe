#include "apps/web/web_host.hpp"

#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/backends/web/pending_picture.hpp"
#include "engine/backends/web/picture_headers.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/texture_cache.hpp"
#include "runtime/runtime.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emscripten/emscripten.h>

extern "C" {
// host_glue.js
void snug_host_alert(const char* text);
void snug_host_first_frame();
void snug_host_install_page_events();
void snug_host_canvas_box(double* box);
}

namespace snug {
namespace {

constexpr const char* kCanvas = "#canvas";
// The most the canvas's backing store holds: 1.5x the design size (1024 x 768).
constexpr double kMaxBackingWidth = 1536;
constexpr double kMaxBackingHeight = 1152;
// The mouse is finger 0, as on the desktop; the page's touches follow it, so the two never meet.
constexpr int kMouseId = 0;
constexpr int kFirstTouchId = 1;
// A frame due within this much is drawn at this animation frame rather than the next one.
constexpr double kFrameSlackMs = 2.0;

enum MousePhase { kBegan, kMoved, kEnded };

// host_glue.js numbers the phases of the page's touch events 0..3 in the runtime's order.
TouchPhase touchPhase(int phase) {
    switch (phase) {
    case 0:
        return TouchPhase::Began;
    case 1:
        return TouchPhase::Moved;
    case 2:
        return TouchPhase::Ended;
    default:
        return TouchPhase::Cancelled;
    }
}

// Emscripten takes plain function pointers, so the callbacks are lambdas without captures and get
// the `this` given at registration back through this cast.
WebHost* host(void* user) {
    return static_cast<WebHost*>(user);
}

} // namespace

void AlertMessageBox::show(const std::string& text, const std::string& title) {
    // A title that is empty or repeats the text is left out; otherwise it stands above the text
    // with a blank line between.
    const std::string message = title.empty() || title == text ? text : title + "\n\n" + text;
    snug_host_alert(message.c_str());
}

WebHost::WebHost(WebHostOptions options) : m_options(std::move(options)) {}

WebHost::~WebHost() {
    m_runtime.reset();
    m_renderer.reset();
    if (m_context > 0) {
        emscripten_webgl_destroy_context(m_context);
    }
}

bool WebHost::start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE; // the canvas is the window: opaque, as the desktop's
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    m_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (m_context <= 0) {
        m_error = "this browser offers no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    m_renderer = std::make_unique<Gles2Renderer>();
    if (!m_renderer->ok()) {
        m_error = "WebGL refused the renderer's shader or buffers";
        return false;
    }

    // The browser decodes the pictures (JPEG, lossless WebP, or PNG where it has no WebP) outside the
    // frame; the game only reads their sizes. The stand-ins of the pictures still on their way
    // (pending_picture.hpp) and any PNG the browser is not given decode here.
    static const StbPngDecoder png;
    static const PendingPictureDecoder pending;
    static const BrowserPictureHeaders headers;
    static const CompositePictureDecoder pictures{&png, &pending, &headers};
    RuntimeConfig config;
    config.services = {m_renderer.get(), &m_audio,      &m_http,   &m_store,
                       &m_host,          &m_messageBox, &m_photos, &pictures};
    config.services.laterPictures = &m_pictures;
    config.assets = &m_assets;
    config.analyticsEndpoint = m_options.analyticsEndpoint;
    config.viewportChanged = [renderer = m_renderer.get()](int w, int h) {
        renderer->setWindowPixelSize(w, h);
    };
    m_runtime = std::make_unique<Runtime>(std::move(config));
    updateSize();
    registerCallbacks();
    m_runtime->surfaceCreated(m_pixelWidth, m_pixelHeight);
    m_runtime->step();
    snug_host_first_frame();
    return true;
}

void WebHost::registerCallbacks() {
    // A handler that returns true keeps the browser's default action away; one that returns false
    // lets it happen.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE,
                                      [](int, const EmscriptenMouseEvent* e, void* u) {
                                          host(u)->mouse(kBegan, *e);
                                          return EM_TRUE;
                                      });
    // Moves and the release are followed on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                      [](int, const EmscriptenMouseEvent* e, void* u) {
                                          host(u)->mouse(kMoved, *e);
                                          return EM_FALSE;
                                      });
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    [](int, const EmscriptenMouseEvent* e, void* u) {
                                        host(u)->mouse(kEnded, *e);
                                        return EM_FALSE;
                                    });
    emscripten_set_keydown_callback(
        EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, [](int, const EmscriptenKeyboardEvent* e, void* u) {
            if (std::strcmp(e->key, "Escape") != 0 && std::strcmp(e->key, "Backspace") != 0) {
                return EM_FALSE;
            }
            // Holding the key down counts as one press, yet its repeats still return true, so the
            // browser does not act on them either.
            if (!e->repeat) {
                host(u)->backKey();
            }
            return EM_TRUE;
        });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                   [](int, const EmscriptenUiEvent*, void* u) {
                                       host(u)->updateSize();
                                       return EM_FALSE;
                                   });
    emscripten_set_visibilitychange_callback(this, EM_TRUE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* u) {
                                                 host(u)->pageHidden(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
    // Returning true keeps the default away, which is what lets the browser restore the context.
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, [](int, const void*, void* u) {
        host(u)->contextLost();
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, [](int, const void*, void* u) {
        host(u)->contextRestored();
        return EM_TRUE;
    });
    snug_host_install_page_events();
}

void WebHost::updateSize() {
    // The page letterboxes the canvas inside the window (page/index.html); the game fits exactly the
    // canvas it is given. Its backing store follows the device's pixel ratio up to 1.5x the design size:
    // the art is drawn for the design, so more pixels than that only cost fill.
    double box[4] = {0, 0, 0, 0};
    snug_host_canvas_box(box);
    m_cssLeft = box[0];
    m_cssTop = box[1];
    m_cssWidth = std::max(1.0, box[2]);
    m_cssHeight = std::max(1.0, box[3]);
    const double scale = std::min({emscripten_get_device_pixel_ratio(), kMaxBackingWidth / m_cssWidth,
                                   kMaxBackingHeight / m_cssHeight});
    const int width = std::max(1, static_cast<int>(std::lround(m_cssWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(m_cssHeight * scale)));
    if (width == m_pixelWidth && height == m_pixelHeight) {
        return;
    }
    m_pixelWidth = width;
    m_pixelHeight = height;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (m_runtime && m_runtime->launched()) {
        m_runtime->surfaceChanged(width, height);
    }
}

void WebHost::animationFrame(double nowMs) {
    if (m_options.manualFrames || !m_runtime || m_hidden) {
        return;
    }
    // A display faster than the game's interval skips animation frames; a slower one steps the game
    // by the longer time, so the game keeps its speed either way.
    const double interval = m_runtime->director().animationInterval() * 1000.0;
    if (m_lastFrameMs >= 0 && nowMs - m_lastFrameMs + kFrameSlackMs < interval) {
        return;
    }
    m_lastFrameMs = nowMs;
    m_runtime->frame(nowMs / 1000.0);
}

void WebHost::frames(int count) {
    for (int i = 0; i < count; ++i) {
        m_runtime->step();
    }
}

const std::vector<std::uint8_t>& WebHost::capture() {
    m_capture.clear();
    if (!m_runtime) {
        return m_capture;
    }
    m_runtime->director().drawScene();
    const std::vector<std::uint8_t> rows =
        m_renderer->readPixels(kWindowTarget, 0, 0, m_pixelWidth, m_pixelHeight);
    if (rows.size() != static_cast<std::size_t>(m_pixelWidth) * m_pixelHeight * 4) {
        return m_capture;
    }
    // GL reads bottom row first; a picture file and the page's ImageData are top first.
    const std::size_t stride = static_cast<std::size_t>(m_pixelWidth) * 4;
    m_capture.resize(rows.size());
    for (int y = 0; y < m_pixelHeight; ++y) {
        std::memcpy(m_capture.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(m_pixelHeight - 1 - y) * stride, stride);
    }
    return m_capture;
}

void WebHost::assetArrived(const std::string& name) {
    if (m_runtime) {
        m_runtime->director().textureCache().reload(name);
    }
}

bool WebHost::backKey() {
    return m_runtime && m_runtime->back();
}

void WebHost::pageHidden(bool hidden) {
    if (hidden == m_hidden) {
        return;
    }
    m_hidden = hidden;
    if (hidden) {
        m_runtime->pause();
    } else {
        m_lastFrameMs = -1;
        m_runtime->resume();
    }
}

void WebHost::contextLost() {
    log("web: the WebGL context is lost");
    m_runtime->director().contextLost();
}

void WebHost::contextRestored() {
    log("web: the WebGL context is back");
    emscripten_webgl_make_context_current(m_context);
    m_runtime->surfaceCreated(m_pixelWidth, m_pixelHeight);
    if (!m_options.manualFrames) {
        m_runtime->step();
    }
}

void WebHost::touches(int phase, std::span<const float> changed) {
    // The page's touch listener hands over (identifier, x, y) per changed touch, in CSS pixels of the
    // canvas. The browser's identifiers may grow without bound over a session, so each finger gets the
    // lowest free id next to the mouse's while it is down.
    const TouchPhase touchPhaseNow = touchPhase(phase);
    std::vector<HostTouch> points;
    const double sx = m_pixelWidth / m_cssWidth;
    const double sy = m_pixelHeight / m_cssHeight;
    for (std::size_t i = 0; i + 2 < changed.size(); i += 3) {
        points.push_back({fingerId(changed[i], touchPhaseNow == TouchPhase::Began),
                          static_cast<float>(changed[i + 1] * sx), static_cast<float>(changed[i + 2] * sy)});
    }
    if (!points.empty() && m_runtime) {
        m_runtime->touches(touchPhaseNow, points);
    }
    if (touchPhaseNow == TouchPhase::Ended || touchPhaseNow == TouchPhase::Cancelled) {
        for (std::size_t i = 0; i + 2 < changed.size(); i += 3) {
            std::erase_if(m_fingers, [&](const auto& finger) { return finger.first == changed[i]; });
        }
    }
}

int WebHost::fingerId(float identifier, bool began) {
    for (const auto& [known, id] : m_fingers) {
        if (known == identifier) {
            return id;
        }
    }
    if (!began) {
        return -1; // a finger the page never saw land: the runtime drops it
    }
    for (int id = kFirstTouchId; id <= Runtime::kMaxTouchId; ++id) {
        const bool used = std::any_of(m_fingers.begin(), m_fingers.end(),
                                      [id](const auto& finger) { return finger.second == id; });
        if (!used) {
            m_fingers.emplace_back(identifier, id);
            return id;
        }
    }
    return -1;
}

void WebHost::mouse(int phase, const EmscriptenMouseEvent& event) {
    if (event.button != 0 || !m_runtime || (phase != kBegan && !m_mouseDown)) {
        return;
    }
    // The document's moves come in page coordinates; the canvas sits letterboxed in the page.
    const HostTouch point{kMouseId,
                          static_cast<float>((event.clientX - m_cssLeft) * m_pixelWidth / m_cssWidth),
                          static_cast<float>((event.clientY - m_cssTop) * m_pixelHeight / m_cssHeight)};
    TouchPhase touch = TouchPhase::Moved;
    if (phase == kBegan) {
        m_mouseDown = true;
        touch = TouchPhase::Began;
    } else if (phase == kEnded) {
        m_mouseDown = false;
        touch = TouchPhase::Ended;
    }
    m_runtime->touches(touch, {&point, 1});
}

} // namespace snug
