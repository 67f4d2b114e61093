// The modes' looks: six modes, six accents a player can tell apart, each readable as text on
// everything it is written on, and every mode on the menu says what it asks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/state/modes.h"
#include "scenes/mode_looks.h"
#include "scenes/style.h"

namespace nb {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ModeLooks, SixModesSixAccentsEachReadableEverywhere) {
    std::vector<std::pair<std::string, Color>> accents;
    for (const PlayMode& m : kPlayModes)
        if (!m.menuHandler.empty()) accents.emplace_back(std::string(m.scene), lookOf(m).accent);
    ASSERT_EQ(accents.size(), 6u);
    for (std::size_t i = 0; i < accents.size(); ++i) {
        SCOPED_TRACE(accents[i].first);
        const Color a = accents[i].second;
        // Text in the accent: on the menu's cards, the tutorial card and every backdrop.
        EXPECT_GE(contrast(a, style::kCard), 4.5);
        for (Color backdrop : style::kBackdrops) EXPECT_GE(contrast(a, backdrop), 4.5);
        // The ink on the accent: the menu badges.
        EXPECT_GE(contrast(style::kInk, a), 4.5);
        for (std::size_t j = i + 1; j < accents.size(); ++j) {
            const Color b = accents[j].second;
            const float apart = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            EXPECT_GT(apart, 0.25f) << "too close to " << accents[j].first;
        }
    }
}

TEST(ModeLooks, EveryMenuCardSaysWhatItAsks) {
    // The six modes and the second sum scene each have a line under their name.
    for (const ModeLook& look : kModeLooks) {
        SCOPED_TRACE(look.name);
        ASSERT_NE(look.menuLine, nullptr);
        EXPECT_GT(std::string(look.menuLine).size(), 10u);
    }
}

}  // namespace
}  // namespace nb
