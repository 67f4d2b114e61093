// Large text: every label half as large again, and every screen still laid out so that each
// text fits its box (with the engine's metrics of the shipped fonts), none runs into another
// and none leaves the stage or runs into the banner band. The same holds at the game's own
// size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/text_fit.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "tests/scenes/frame_measure.h"
#include "tests/scenes/screens.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

const SceneRegistry& registry() { return testing::gameScenes(); }

using test::wrappedLines;

struct Extent {
    float x0, y0, x1, y1;
    const DrawCmd* cmd;
};

std::vector<const DrawCmd*> frame(Harness& h, const Screen& s, bool large) {
    PlayerOptions o;
    o.largeText = large;
    h.engine().playerOptions().set(o);
    h.random().seed(7);
    s.reach(h);
    std::vector<const DrawCmd*> texts;
    for (const DrawCmd& c : h.engine().drawList())
        if (c.kind == DrawCmd::Kind::Text && c.color.a >= 0.9f) texts.push_back(&c);
    return texts;
}

class Layout : public ::testing::TestWithParam<std::tuple<Screen, bool>> {};

TEST_P(Layout, EveryTextFitsItsBoxAndNoneRunsIntoAnother) {
    const auto& [screen, large] = GetParam();
    Harness h(registry());
    const auto texts = frame(h, screen, large);
    ASSERT_FALSE(texts.empty());
    // Only what lies on top: the scene, or the topmost card over it.
    const DrawList& list = h.engine().drawList();
    std::size_t top = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == DrawCmd::Kind::Rect && list[i].w >= kRefWidth && list[i].h >= kRefHeight && i > 0)
            top = i;
    std::vector<Extent> shown;
    for (const DrawCmd* c : texts) {
        if (std::size_t(c - list.data()) < top) continue;
        const std::string what = (c->source ? c->source->name() : std::string("?")) + " \"" + c->text + "\"";
        const auto lines = wrappedLines(*c);
        float wide = 0;
        for (const auto& l : lines) wide = std::max(wide, c->fontSize * textWidthEm(l, c->bold));
        const float tall = float(lines.size()) * c->fontSize * lineHeightEm(c->bold);
        // What the lines' letters cover: a line's leading is not ink.
        const float ink = float(lines.size() - 1) * c->fontSize * lineHeightEm(c->bold) + c->fontSize * 0.9f;
        EXPECT_LE(wide, c->w + 1) << screen.name << ": " << what << " is wider than its box";
        EXPECT_LE(tall, c->h + 4) << screen.name << ": " << what << " is taller than its box (" << lines.size()
                                  << " lines)";
        const float cx = c->x + c->w / 2, cy = c->y + c->h / 2;
        const float x0 = c->align == Align::Left ? c->x : c->align == Align::Right ? c->x + c->w - wide : cx - wide / 2;
        const Extent e{x0, cy - ink / 2, x0 + wide, cy + ink / 2, c};
        EXPECT_GE(e.x0, 0) << screen.name << ": " << what;
        EXPECT_LE(e.x1, kRefWidth) << screen.name << ": " << what;
        EXPECT_GE(e.y0, 0) << screen.name << ": " << what;
        EXPECT_LE(e.y1, style::kBannerTop) << screen.name << ": " << what;
        for (const Extent& o : shown) {
            const bool overlap = e.x0 < o.x1 - 2 && o.x0 < e.x1 - 2 && e.y0 < o.y1 - 2 && o.y0 < e.y1 - 2;
            EXPECT_FALSE(overlap) << screen.name << ": " << what << " runs into "
                                  << (o.cmd->source ? o.cmd->source->name() : "?") << " \"" << o.cmd->text << "\"";
        }
        shown.push_back(e);
    }
}

// With large text every label that may wrap is set 1.5 times as large as the game sets it, or
// at least at the size that counts as large already.
TEST_P(Layout, LargeTextIsHalfAsLargeAgain) {
    const auto& [screen, large] = GetParam();
    if (!large) GTEST_SKIP() << "a large text case";
    Harness normal(registry()), bigger(registry());
    std::map<std::string, float> sizes;
    for (const DrawCmd* c : frame(normal, screen, false))
        if (c->source && !c->oneLine) sizes[c->source->name() + c->text] = c->fontSize;
    int compared = 0;
    for (const DrawCmd* c : frame(bigger, screen, true)) {
        if (!c->source || c->oneLine) continue;
        auto it = sizes.find(c->source->name() + c->text);
        if (it == sizes.end()) continue;
        ++compared;
        EXPECT_GE(c->fontSize, std::min(it->second * 1.5f, std::max(it->second, 66.0f)) - 0.01f)
            << screen.name << ": " << c->source->name();
    }
    EXPECT_GT(compared, 0);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, bool>>& info) {
    std::string s = std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_large" : "_normal");
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Combine(::testing::ValuesIn(screens()), ::testing::Bool()),
                         caseName);

}  // namespace
}  // namespace nb
