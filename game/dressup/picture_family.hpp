#pragma once

#include <optional>
#include <string>

// A numbered run of pictures, "<prefix><n><suffix>" for n in [first, last]. Every stored or touched value
// goes through name(), so a value from another category or past the last picture never names a file.
struct PictureFamily {
    const char* prefix;
    const char* suffix;
    int first;
    int last;

    [[nodiscard]] constexpr bool contains(int value) const { return value >= first && value <= last; }
    // The picture for `value`, or nothing when the family has no such picture.
    [[nodiscard]] std::optional<std::string> name(int value) const {
        if (!contains(value)) {
            return std::nullopt;
        }
        return std::string(prefix) + std::to_string(value) + suffix;
    }
};
