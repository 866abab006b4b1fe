// The host's squeeze text goes through our atoi-like conversion; it must agree with strtoll clamped to
// the int range, for every input.
#include "game/common/view_squeeze.hpp"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size); // stops at the first NUL as C does
    const int value = squeezePercentFromText(text.c_str());
    errno = 0;
    const long long reference = std::strtoll(text.c_str(), nullptr, 10);
    const long long clamped = reference > INT_MAX ? INT_MAX : (reference < INT_MIN ? INT_MIN : reference);
    // strtoll accepts "0x" forms only with base 0 or 16, so base 10 reads the same digits we do.
    if (value != static_cast<int>(clamped)) {
        std::abort();
    }
    return 0;
}
