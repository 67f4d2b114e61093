// The icon as PNG and as SVG: one drawing, so the scalable icon matches the pixel ones.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nb::sdl
