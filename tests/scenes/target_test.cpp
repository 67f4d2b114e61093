// Touch targets: on every screen, at both text sizes, each input a player can press takes a
// press over at least 44 x 44 CSS pixels on the narrowest phone the page fits (320 x 568: 0.444
// CSS pixels a reference unit), and no two of them share a spot, so a small icon's larger
// target never makes a tap ambiguous.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/registry.h"
#include "tests/scenes/screens.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

constexpr float kNarrowScale = 320.0f / 720.0f;  // CSS pixels per reference unit at 320 x 568
constexpr float kMinCss = 44;

class Targets : public ::testing::TestWithParam<std::tuple<Screen, bool>> {};

TEST_P(Targets, EveryInputIsLargeEnoughAndApartFromTheOthers) {
    const auto& [screen, large] = GetParam();
    const SceneRegistry& registry = testing::gameScenes();
    Harness h(registry);
    PlayerOptions o;
    o.largeText = large;
    h.engine().playerOptions().set(o);
    h.random().seed(7);
    screen.reach(h);
    struct Target {
        std::string name;
        Engine::RefBox box;
    };
    std::vector<Target> live;
    for (GameObject* g : h.engine().sceneObjects()) {
        auto* b = g->get<Button>();
        auto* t = g->get<TapTarget>();
        if (!g->activeInHierarchy() || !((b && b->interactable) || (t && t->enabled))) continue;
        const Engine::RefBox box = h.engine().targetBox(*g);
        if (h.engine().hitTest(box.centre) != g) continue;  // covered by a card: not pressable now
        live.push_back({g->name(), box});
    }
    ASSERT_FALSE(live.empty()) << screen.name;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Target& a = live[i];
        EXPECT_GE(a.box.size.x * kNarrowScale, kMinCss) << screen.name << ": " << a.name;
        EXPECT_GE(a.box.size.y * kNarrowScale, kMinCss) << screen.name << ": " << a.name;
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Target& b = live[j];
            const bool apart = std::fabs(a.box.centre.x - b.box.centre.x) >= (a.box.size.x + b.box.size.x) / 2 ||
                               std::fabs(a.box.centre.y - b.box.centre.y) >= (a.box.size.y + b.box.size.y) / 2;
            EXPECT_TRUE(apart) << screen.name << ": " << a.name << " and " << b.name << " share a spot";
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, bool>>& info) {
    std::string s = std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_large" : "_normal");
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Screens, Targets, ::testing::Combine(::testing::ValuesIn(screens()), ::testing::Bool()),
                         caseName);

}  // namespace
}  // namespace nb
