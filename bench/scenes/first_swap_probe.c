/* Preloaded into a program to time its start: at its first SDL_GL_SwapWindow the frame is presented,
 * the CLOCK_MONOTONIC time in nanoseconds goes to standard error as "first-swap NS", and the process
 * ends at once, so teardown is not counted. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <inttypes.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    void (*swap)(SDL_Window*) = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap) {
        swap(window);
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "first-swap %" PRId64 "\n", (int64_t)now.tv_sec * 1000000000 + now.tv_nsec);
    fflush(stderr);
    _exit(0);
}
