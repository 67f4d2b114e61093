// The engine fits numbers with the metrics in engine/font_metrics.inc; the desktop draws them
// with the font files through SDL2_ttf. Both must agree, or a shrunk number would still spill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/sdl/png.h"
#include "backends/sdl/sdl_painter.h"
#include "backends/sdl/ttf.h"
#include "engine/text_fit.h"

namespace nb::sdl {
namespace {

class TextMetrics : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(ttf::load(error)) << error;
    }
    static void TearDownTestSuite() { ttf::unload(); }

    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        painter_ = std::make_unique<SdlPainter>(renderer_);
    }
    void TearDown() override {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // The rendered width of one line of text, in pixels.
    int renderedWidth(const std::string& text, int pixelSize, bool bold) {
        const TextCache::Entry* e = painter_->textCache().get(text, pixelSize, bold, Align::Center, 0);
        EXPECT_NE(e, nullptr) << text;
        return e ? e->w : 0;
    }
    // Pixels of the surface that differ from the black it was cleared to, outside a box.
    int inkOutside(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
                const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
                n += p[0] + p[1] + p[2] > 60;
            }
        return n;
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    static constexpr int kW = 1170, kH = 400;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
};

TEST_F(TextMetrics, TheTableMeasuresWhatTheFontDraws) {
    const char* texts[] = {"0123456789", "-2147483648", "2147483647", "BEST", "SCORE",
                           "Level 50 done", "New best!", "Continuing is not available"};
    for (bool bold : {false, true})
        for (const char* t : texts) {
            SCOPED_TRACE(std::string(t) + (bold ? " bold" : ""));
            const float expected = textWidthEm(t, bold) * 200;
            EXPECT_NEAR(float(renderedWidth(t, 200, bold)), expected, expected * 0.02f + 3);
        }
}

TEST_F(TextMetrics, AShrunkNumberStaysInItsBoxAtEveryScale) {
    // The menu's best label (136 x 52 at 44, bold) at 450 x 800, on a 390 x 844 phone at 3x,
    // and in a small 320 x 568 window.
    for (float scale : {0.625f, 1170.0f / 720, 320.0f / 720})
        for (const char* t : {"-2147483648", "2147483647", "99999", "1000"}) {
            SCOPED_TRACE(std::string(t) + " at " + std::to_string(scale));
            const float size = shrunkFontSize(t, 44, true, {136, 52});
            EXPECT_LE(renderedWidth(t, int(std::lround(size * scale)), true), int(std::floor(136 * scale)))
                << "drawn at the engine's size, it fits without the painter's last resort";
        }
}

TEST_F(TextMetrics, AOneLineTextNeverWrapsAndKeepsToItsBox) {
    Viewport v = Viewport::fit(kW, kH, kW, kH);
    v.scale = 1;
    v.offsetX = v.offsetY = 0;
    painter_->setViewport(v);
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.x = 100;
    d.y = 100;
    d.w = 136;
    d.h = 52;
    d.text = "-2147483648";
    d.fontSize = 44;  // far too big for the box: the painter's last resort must hold it in
    d.bold = true;
    d.oneLine = true;
    d.color = Color::rgb(0xffffff);
    clear();
    painter_->text(d);
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(inkOutside(99, 99, 237, 153), 0);
    // The same text left to wrap breaks into lines that run out of the box's height.
    d.oneLine = false;
    clear();
    painter_->text(d);
    SDL_RenderFlush(renderer_);
    EXPECT_GT(inkOutside(99, 99, 237, 153), 0);
}

}  // namespace
}  // namespace nb::sdl
