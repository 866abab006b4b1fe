// The floor for the desktop's start: an SDL2 window with a GL context that presents one cleared frame
// and quits, as `snugtail --frames 1` does with the game. Built twice: alone, and needing the libraries
// the game needs (sound decoding, HTTP, JPEG), which tells their loading apart from the game's own work.

#include <SDL.h>
#include <cstdio>

#ifdef SNUG_WITH_GAME_LIBRARIES
#include <curl/curl.h>
#include <turbojpeg.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#endif

int main(int, char**) {
#ifdef SNUG_WITH_GAME_LIBRARIES
    // Only to need the libraries the game loads, so that their loading is measured alone.
    if (avformat_version() == 0 && avcodec_version() == 0 && swresample_version() == 0 && !curl_version() &&
        tjGetErrorStr2(nullptr) == nullptr) {
        return 2;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024,
                                          768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Looked up, not linked: the window's GL library is whichever one SDL loaded for the context.
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    if (clearColor && clear) {
        clearColor(0, 0, 0, 1);
        clear(0x00004000); // GL_COLOR_BUFFER_BIT
    }
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
