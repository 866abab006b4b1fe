#pragma once

#include "engine/services/message_box.hpp"

struct SDL_Window;

namespace snug {

// Message boxes through SDL_ShowSimpleMessageBox. show() blocks the game thread until the player
// closes the box, as a modal box should. Where SDL cannot show one (no display), the text goes to the
// log instead. The parent window is borrowed and must outlive this object, or be null.
class SdlMessageBox final : public MessageBox {
public:
    explicit SdlMessageBox(SDL_Window* parent = nullptr) : m_parent(parent) {}

    void show(const std::string& text, const std::string& title) override;

private:
    SDL_Window* m_parent;
};

} // namespace snug
