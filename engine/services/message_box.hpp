#pragma once

#include <string>

namespace snug {

// Shows a message to the player. Called on the game thread only.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& text, const std::string& title) = 0;
};

} // namespace snug
