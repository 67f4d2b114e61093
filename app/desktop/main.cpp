// numblaze: the desktop game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <random>

#include "backends/sdl/sdl_painter.h"
#include "backends/sdl/sdl_window.h"
#include "engine/engine.h"
#include "scenes/registry.h"
#include "store/memory_store.h"

namespace {

class NullAds final : public nb::AdService {
public:
    void showBanner(nb::BannerPlacement) override {}
    void hideBanner(nb::BannerPlacement) override {}
    void showInterstitial() override {}
    void initialize(const std::string&, bool) override {}
    void addListener(nb::AdListener&, nb::Lifetime) override {}
    bool isReady(const std::string&) override { return false; }
    void show(const std::string&) override {}
};

class NullAndroid final : public nb::AndroidBridge {
public:
    std::string staticStringField(const std::string&, const std::string&) override { return {}; }
    nb::AndroidObject newObject(const std::string&, const std::vector<nb::AndroidArg>&) override { return {}; }
    nb::AndroidObject call(const nb::AndroidObject&, const std::string&, const std::vector<nb::AndroidArg>&) override { return {}; }
    nb::AndroidObject callStatic(const std::string&, const std::string&, const std::vector<nb::AndroidArg>&) override { return {}; }
    nb::AndroidObject currentActivity() override { return {}; }
};

class StdRandom final : public nb::Random {
public:
    std::int32_t range(std::int32_t lo, std::int32_t hi) override {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<std::int32_t>(lo, hi - 1)(gen_);
    }
    float range(float a, float b) override {
        if (a > b) std::swap(a, b);
        return std::uniform_real_distribution<float>(a, b)(gen_);
    }

private:
    std::mt19937 gen_{std::random_device{}()};
};

class NullLog final : public nb::Log {
public:
    void write(std::string_view) override {}
};
class NullAudio final : public nb::Audio {
public:
    void play(const nb::AudioSource&) override {}
};

}  // namespace

#include "backends/sdl/png.h"
int main(int argc, char** argv) {
    const bool shot = argc > 2 && std::string(argv[1]) == "--screenshot";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "numblaze: %s\n", SDL_GetError());
        return 1;
    }
    nb::sdl::SdlWindow window;
    std::string error;
    nb::sdl::WindowOptions wo; wo.software = shot;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "numblaze: %s\n", error.c_str());
        return 1;
    }
    nb::SceneRegistry scenes;
    nb::registerGameScenes(scenes);
    nb::MemoryStore store;
    NullAds ads;
    NullAndroid android;
    StdRandom random;
    NullLog log;
    NullAudio audio;
    nb::Engine engine({store, ads, android, random, log, audio}, scenes, {}, {});
    if (!engine.loadNow(nb::kFirstScene)) {
        std::fprintf(stderr, "numblaze: no scene named %s\n", nb::kFirstScene.data());
        return 1;
    }
    nb::sdl::SdlPainter painter(window.renderer());
    Uint64 last = SDL_GetPerformanceCounter();
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                nb::Vec2 p = window.viewport().windowToRef(float(e.button.x), float(e.button.y));
                engine.pointerTap(p);
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.frame(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        window.updateViewport();
        painter.setViewport(window.viewport());
        painter.clear(nb::Color::rgb(0x0b1024), nb::Color::rgb(0x0b1024));
        nb::paint(engine.drawList(), painter);
        if (shot && engine.frameCount() == 5) { nb::sdl::Image8 img; window.readPixels(img.rgba, img.w, img.h); nb::sdl::writePng(argv[2], img, error); break; }
        SDL_RenderPresent(window.renderer());
        painter.endFrame();
        if (engine.quitRequested()) running = false;
        if (shot && engine.frameCount() == 5) {
            nb::sdl::Image8 img;
            window.readPixels(img.rgba, img.w, img.h);
            nb::sdl::writePng(argv[2], img, error);
            running = false;
        }
    }
    return 0;
}
