// The window's picture drawn in layers (the picture under a fade kept apart and blended, only
// what changed repainted) is the picture a whole repaint gives, frame by frame over a
// real question: the fade, the draining bar, the time-out's shake and the reload with its
// second fade, with the speaker button drawn over the fade; in a portrait window, a wide one
// (letterbox bars) and a small phone's. SDL's dummy video driver (a window surface in memory,
// no GL) and its software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/desktop/presenter.h"
#include "backends/sdl/layered_canvas.h"
#include "backends/sdl/overlays.h"
#include "backends/sdl/ttf.h"
#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb::desktop {
namespace {

class SoftwareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        sdl::ttf::unload();
        SDL_Quit();
    }
};

struct Window {
    sdl::SdlWindow window;
    std::unique_ptr<Presenter> presenter;
    Window(int w, int h) {
        sdl::WindowOptions o;
        o.width = w;
        o.height = h;
        o.software = true;
        std::string error;
        if (window.open(o, error)) presenter = std::make_unique<Presenter>(window);
        else ADD_FAILURE() << error;
    }
    std::vector<std::uint8_t> pixels() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window.readPixels(rgba, w, h)) << SDL_GetError();
        return rgba;
    }
};

// How two pictures differ: the largest difference of a channel, where it is, and how many
// channels differ at all.
struct Difference {
    int largest = 0;
    std::size_t at = 0, channels = 0;
};
Difference difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    if (a.size() != b.size()) return {256, 0, a.size()};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int e = std::abs(int(a[i]) - int(b[i]));
        if (e == 0) continue;
        ++d.channels;
        if (e > d.largest) {
            d.largest = e;
            d.at = i;
        }
    }
    return d;
}

// What lies over the fade is kept as the colour it adds and what shows through it, each
// rounded to a byte: at soft edges and translucent parts over the fade a channel may be off by
// that rounding; elsewhere, and whenever no fade is on, the pictures are the same.
constexpr int kRounding = 2;

TEST_F(SoftwareWindow, LayeredFramesMatchWholeRepaints) {
    struct Case {
        int w, h, frames;
    };
    // 420 frames: the question times out at 5 s and the next one fades in from 5.4 s.
    for (const Case c : {Case{450, 800, 420}, Case{800, 450, 120}, Case{320, 568, 120}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SceneRegistry scenes;
        registerGameScenes(scenes);
        Harness h(scenes);
        h.store().setInt("tutorial", 1);  // the clock runs at once
        h.load("Add");
        Window layered(c.w, c.h), whole(c.w, c.h);
        ASSERT_TRUE(layered.presenter && whole.presenter);
        int shown = 0, fading = 0, worst = 0;
        std::size_t differing = 0;
        for (int f = 0; f < c.frames; ++f) {
            h.frame();
            DrawList list = h.engine().drawList();
            bool fadeOn = false;
            for (const DrawCmd& d : list) fadeOn = fadeOn || (d.w >= kRefWidth && d.color.a > 0 && d.color.a < 1);
            fading += fadeOn;
            layered.presenter->next() = list;
            if (!layered.presenter->show()) continue;
            ++shown;
            ASSERT_TRUE(layered.presenter->layered()) << "frame " << f;
            whole.presenter->render(list);
            const Difference d = difference(layered.pixels(), whole.pixels());
            worst = std::max(worst, d.largest);
            differing = std::max(differing, d.channels);
            ASSERT_LE(d.largest, fadeOn ? kRounding : 0) << "frame " << f << ", pixel " << d.at / 4 % std::size_t(c.w) << ","
                                            << d.at / 4 / std::size_t(c.w) << " channel " << d.at % 4;
        }
        EXPECT_GT(shown, c.frames / 2);
        EXPECT_GT(fading, 60) << "the fade was on screen";
        // Rounding shows only where something translucent or a soft edge lies over the fade.
        EXPECT_LT(differing, std::size_t(c.w) * std::size_t(c.h) * 4 / 50) << "worst " << worst;
    }
}

TEST_F(SoftwareWindow, ItsPresentDoesNotWaitForTheDisplay) {
    // SDL lists vsync among the software renderer's flags; the loop must pace it by the clock.
    Window w(450, 800);
    ASSERT_TRUE(w.presenter);
    EXPECT_TRUE(w.window.software());
    EXPECT_FALSE(w.window.vsync());
}

TEST_F(SoftwareWindow, TheBlendIsTheRenderersOwnBlendedFill) {
    // A row of every byte value, under covers of several colours at every alpha.
    SDL_Window* w = SDL_CreateWindow("blend", 0, 0, 256, 1, 0);
    ASSERT_NE(w, nullptr);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr);
    SDL_Surface* screen = SDL_GetWindowSurface(w);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->format->BytesPerPixel, 4);
    std::vector<std::uint32_t> base(256);
    for (int x = 0; x < 256; ++x) base[std::size_t(x)] = SDL_MapRGB(screen->format, Uint8(x), Uint8(255 - x), Uint8(x * 7));
    std::vector<std::uint32_t> mine(256);
    int checked = 0;
    for (const SDL_Color cover : {SDL_Color{0x0b, 0x10, 0x24, 0}, SDL_Color{255, 255, 255, 0}, SDL_Color{0, 0, 0, 0},
                                  SDL_Color{0x80, 0x7f, 0x01, 0}})
        for (int a = 1; a < 255; ++a) {
            std::memcpy(screen->pixels, base.data(), 256 * 4);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, cover.r, cover.g, cover.b, Uint8(a));
            SDL_RenderFillRect(r, nullptr);
            SDL_RenderFlush(r);
            sdl::blendRow(reinterpret_cast<const std::uint8_t*>(base.data()), reinterpret_cast<std::uint8_t*>(mine.data()),
                          256, SDL_MapRGB(screen->format, cover.r, cover.g, cover.b), Uint8(a));
            const auto* theirs = static_cast<const std::uint32_t*>(screen->pixels);
            for (int x = 0; x < 256; ++x, ++checked)
                ASSERT_EQ(mine[std::size_t(x)] & 0xffffff, theirs[x] & 0xffffff) << "alpha " << a << " at " << x;
        }
    EXPECT_EQ(checked, 4 * 254 * 256);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
}

}  // namespace
}  // namespace nb::desktop
