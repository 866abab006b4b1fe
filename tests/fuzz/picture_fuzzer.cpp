// Picture decoding of arbitrary bytes, as the texture loader meets a corrupt or hostile file.
#include "engine/backends/stb/image_decoder.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = snug::decodeImageMemory({data, size});
    if (image && image->rgba.size() !=
                     static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        std::abort();
    }
    return 0;
}
