// The floor for the desktop figures: the least an SDL2 game can do. A window, and once per
// display refresh a clear of the whole window and a present, on the renderer asked for:
//
//   nb-desktop-floor [--renderer software|opengl] [--report-timing]
//
// "software" is SDL's software renderer straight into the window's shared memory (what the game
// uses on an X server without direct rendering), "opengl" SDL's GL renderer with vsync. Frames
// are paced by the clock, each deadline one period after the last, as well as a program can:
// an X server without a display (Xvfb) has no vertical blank for a present to wait for. With
// --report-timing it prints its period and when its first frame was presented.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}

void sleepUntil(long long ns) {
    const timespec t{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool report = false, opengl = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--report-timing")) {
            report = true;
        } else if (!std::strcmp(argv[i], "--renderer") && i + 1 < argc) {
            ++i;
            if (!std::strcmp(argv[i], "opengl")) opengl = true;
            else if (std::strcmp(argv[i], "software") != 0) {
                std::fprintf(stderr, "floor: unknown renderer %s (software or opengl)\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: %s [--renderer software|opengl] [--report-timing]\n", argv[0]);
            return 2;
        }
    }
    if (opengl) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    else SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    // Hidden until the renderer is made, as the game does: a GL renderer may remake the window.
    SDL_Window* w = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = !w        ? nullptr
                      : opengl ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                               : SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!w || !r) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(w);
    SDL_DisplayMode mode{};
    const long long period =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 20 ? 1000000000LL / mode.refresh_rate
                                                                            : 1000000000LL / 60;
    if (report) std::printf("timing period %lld\n", period);
    bool first = true;
    long long deadline = monotonicNs();
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(r, 0x24, 0x3b, 0x6b, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (first && report) {
            std::printf("timing first-frame %lld \"floor\"\n", monotonicNs());
            std::fflush(stdout);
        }
        first = false;
        deadline += period;
        if (const long long now = monotonicNs(); now > deadline + period) deadline = now;  // late: skip
        sleepUntil(deadline);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
