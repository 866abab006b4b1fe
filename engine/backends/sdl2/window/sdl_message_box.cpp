/*
 * Shows a modal SDL box and, when SDL reports a failure, logs its reason with the title and text.
 */
#include "engine/backends/sdl2/window/sdl_message_box.hpp"

#include "engine/log.hpp"

#include <SDL.h>

namespace snug {

void SdlMessageBox::show(const std::string& text, const std::string& title) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), m_parent) != 0) {
        logWarning("message box (not shown: %s): %s: %s", SDL_GetError(), title.c_str(), text.c_str());
    }
}

} // namespace snug
