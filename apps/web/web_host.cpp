#include "apps/web/web_host.hpp"

#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"
#include "engine/touch.hpp"
#include "game/app/app_delegate.hpp"
#include "game/common/analytics_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emscripten/emscripten.h>

extern "C" {
// host_glue.js
void snug_host_alert(const char* text);
void snug_host_first_frame();
void snug_host_install_page_events();
}

namespace snug {
namespace {

constexpr const char* kCanvas = "#canvas";
// The mouse is finger 0, as on the desktop; the page's touches follow it, so the two never meet.
constexpr int kMouseId = 0;
constexpr int kFirstTouchId = 1;
// A frame due within this much is drawn at this animation frame rather than the next one.
constexpr double kFrameSlackMs = 2.0;
// After a stall (a hidden tab, a debugger), start afresh instead of drawing a burst to catch up.
constexpr int kMaxCatchUpFrames = 3;

enum MousePhase { kBegan, kMoved, kEnded };

WebHost* host(void* user) {
    return static_cast<WebHost*>(user);
}

} // namespace

void AlertMessageBox::show(const std::string& text, const std::string& title) {
    const std::string message = title.empty() || title == text ? text : title + "\n\n" + text;
    snug_host_alert(message.c_str());
}

WebHost::WebHost(WebHostOptions options) : m_options(std::move(options)) {}

WebHost::~WebHost() {
    if (m_director) {
        resetApplication();
    }
    m_director.reset();
    m_renderer.reset();
    setAssetSource(nullptr);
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

    setAssetSource(&m_assets);
    analyticsSettings().endpoint = m_options.analyticsEndpoint;
    // PNG only: the page's bundle holds no JPEG (the browser's own decoder is to come).
    static const StbPngDecoder png;
    static const CompositePictureDecoder pictures{&png};
    m_director = std::make_unique<Director>(
        Services{m_renderer.get(), &m_audio, &m_http, &m_store, &m_host, &m_messageBox, &m_photos, &pictures});
    updateSize();
    registerCallbacks();
    onSurfaceCreated(m_pixelWidth, m_pixelHeight);
    onDrawFrame();
    snug_host_first_frame();
    return true;
}

void WebHost::registerCallbacks() {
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
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    m_cssWidth = std::max(1.0, cssWidth);
    m_cssHeight = std::max(1.0, cssHeight);
    const int width = std::max(1, static_cast<int>(std::lround(m_cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(m_cssHeight * ratio)));
    if (width == m_pixelWidth && height == m_pixelHeight) {
        return;
    }
    m_pixelWidth = width;
    m_pixelHeight = height;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    if (m_renderer) {
        m_renderer->setWindowPixelSize(width, height);
    }
    if (m_director) {
        m_director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
}

void WebHost::animationFrame(double nowMs) {
    if (m_options.manualFrames || !m_director || m_hidden) {
        return;
    }
    const double interval = m_director->animationInterval() * 1000.0;
    if (m_lastFrameMs < 0 || interval <= 0 || !m_director->isAnimating()) {
        m_lastFrameMs = nowMs;
        return;
    }
    int due = static_cast<int>((nowMs - m_lastFrameMs + kFrameSlackMs) / interval);
    if (due > kMaxCatchUpFrames) {
        due = 1;
        m_lastFrameMs = nowMs - interval;
    }
    for (int i = 0; i < due; ++i) {
        onDrawFrame();
    }
    m_lastFrameMs += due * interval;
}

void WebHost::frames(int count) {
    for (int i = 0; i < count; ++i) {
        onDrawFrame();
    }
}

const std::vector<std::uint8_t>& WebHost::capture() {
    m_capture.clear();
    if (!m_director) {
        return m_capture;
    }
    m_director->drawScene();
    const std::vector<std::uint8_t> rows = m_renderer->readPixels(kWindowTarget, 0, 0, m_pixelWidth, m_pixelHeight);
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

void WebHost::backKey() {
    if (m_director) {
        m_director->backKey();
    }
}

void WebHost::pageHidden(bool hidden) {
    if (hidden == m_hidden) {
        return;
    }
    m_hidden = hidden;
    if (hidden) {
        onHostPause();
    } else {
        m_lastFrameMs = -1;
        onHostResume();
    }
}

void WebHost::contextLost() {
    log("web: the WebGL context is lost");
    m_director->contextLost();
}

void WebHost::contextRestored() {
    log("web: the WebGL context is back");
    emscripten_webgl_make_context_current(m_context);
    onSurfaceCreated(m_pixelWidth, m_pixelHeight);
    if (!m_options.manualFrames) {
        onDrawFrame();
    }
}

void WebHost::touches(int phase, std::span<const float> changed) {
    // The page's touch listener hands over (identifier, x, y) per changed touch, in CSS pixels of the
    // canvas.
    std::vector<TouchPoint> points;
    const double sx = m_pixelWidth / m_cssWidth;
    const double sy = m_pixelHeight / m_cssHeight;
    for (std::size_t i = 0; i + 2 < changed.size(); i += 3) {
        const Vec2 at{static_cast<float>(changed[i + 1] * sx), static_cast<float>(changed[i + 2] * sy)};
        points.push_back(TouchPoint{kFirstTouchId + static_cast<int>(changed[i]), at});
    }
    if (points.empty() || !m_director) {
        return;
    }
    switch (phase) {
    case kTouchBegan:
        m_director->touchesBegan(points);
        break;
    case kTouchMoved:
        m_director->touchesMoved(points);
        break;
    case kTouchEnded:
        m_director->touchesEnded(points);
        break;
    default:
        m_director->touchesCancelled(points);
        break;
    }
}

void WebHost::mouse(int phase, const EmscriptenMouseEvent& event) {
    if (event.button != 0 || !m_director || (phase != kBegan && !m_mouseDown)) {
        return;
    }
    // The document's moves come in page coordinates; the canvas fills the page from its top left.
    const Vec2 at{static_cast<float>(event.clientX * m_pixelWidth / m_cssWidth),
                  static_cast<float>(event.clientY * m_pixelHeight / m_cssHeight)};
    const TouchPoint point{kMouseId, at};
    if (phase == kBegan) {
        m_mouseDown = true;
        m_director->touchesBegan({&point, 1});
    } else if (phase == kMoved) {
        m_director->touchesMoved({&point, 1});
    } else {
        m_mouseDown = false;
        m_director->touchesEnded({&point, 1});
    }
}

} // namespace snug
