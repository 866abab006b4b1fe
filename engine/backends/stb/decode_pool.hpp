#pragma once

// The pool belongs to the engine (it decodes through any picture decoder); this name stays for the
// code that includes it from the decoder's folder, along with the decoder's own functions.
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/decode_pool.hpp"
