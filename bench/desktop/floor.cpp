// The floor for the desktop figures: the least an SDL2 game can do. A window, and every frame
// a clear and a present, with the same renderer choice as the game (hardware with vsync, else
// software). With --report-timing it prints when its first frame was presented.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
    bool report = false, software = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--report-timing")) report = true;
        if (!std::strcmp(argv[i], "--software")) software = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = software ? nullptr
                               : SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!w || !r) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    bool first = true;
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
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
