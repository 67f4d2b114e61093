// The icon as PNG and as SVG: one drawing, so the scalable icon matches the pixel ones; and the
// web manifest's maskable square, whose art must stay inside the circle a launcher may cut out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "backends/sdl/icon.h"

namespace nb::sdl {
namespace {

TEST(Icon, TheSvgIsTheSameDrawingAsThePng) {
    const std::string svg = iconSvg();
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 100 100\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    // Five pips, and the pixel icon has each one's colour where the SVG puts its centre.
    const Image8 png = renderIcon(100);
    ASSERT_EQ(png.w, 100);
    const std::regex circle(R"re(<circle cx="([0-9.]+)" cy="([0-9.]+)" r="[0-9.]+" fill="#([0-9a-f]{6})"/>)re");
    int pips = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it) {
        const int x = int(std::stof((*it)[1])), y = int(std::stof((*it)[2]));
        const unsigned long rgb = std::strtoul((*it)[3].str().c_str(), nullptr, 16);
        const std::uint8_t* p = &png.rgba[(std::size_t(y) * 100 + x) * 4];
        EXPECT_EQ(p[0], (rgb >> 16) & 255) << x << "," << y;
        EXPECT_EQ(p[1], (rgb >> 8) & 255) << x << "," << y;
        EXPECT_EQ(p[2], rgb & 255) << x << "," << y;
        ++pips;
    }
    EXPECT_EQ(pips, 5);
    // The background square, the die's shadow and face, the time bar's track and fill.
    const std::regex rect("<rect ");
    EXPECT_EQ(std::distance(std::sregex_iterator(svg.begin(), svg.end(), rect), std::sregex_iterator()), 5);
    EXPECT_NE(svg.find("fill=\"#243b6b\""), std::string::npos);
    // Corners stay transparent in both.
    EXPECT_EQ(png.rgba[3], 0);
}

struct Px {
    std::uint8_t r, g, b, a;
};

Px at(const Image8& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool isBlue(Px p) { return p.a == 255 && p.r == 0x24 && p.g == 0x3b && p.b == 0x6b; }

TEST(Icon, RoundedIsTransparentAtTheCornersAndBlueInside) {
    const auto img = renderIcon(192);
    ASSERT_EQ(img.w, 192);
    ASSERT_EQ(img.rgba.size(), 192u * 192 * 4);
    for (auto [x, y] : {std::pair{0, 0}, {191, 0}, {0, 191}, {191, 191}}) EXPECT_EQ(at(img, x, y).a, 0) << x << "," << y;
    EXPECT_TRUE(isBlue(at(img, 10, 96)));
}

TEST(Icon, MaskableFillsTheSquareAndKeepsItsArtInTheSafeCircle) {
    for (int size : {192, 512}) {
        const auto img = renderIcon(size, IconShape::Maskable);
        ASSERT_EQ(img.w, size);
        int art = 0;
        const float c = size / 2.0f, safe = size * 0.4f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Px p = at(img, x, y);
                ASSERT_EQ(p.a, 255) << "opaque everywhere, at " << x << "," << y;
                if (isBlue(p)) continue;
                ++art;
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                ASSERT_LE(d, safe) << "art outside the safe circle at " << x << "," << y << " (size " << size << ")";
            }
        }
        // The die and the bar: a good part of the picture, not a blank square.
        EXPECT_GT(art, size * size / 8) << size;
    }
}

}  // namespace
}  // namespace nb::sdl
