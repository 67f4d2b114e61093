// Every label that shows a stored number keeps to one line inside its box, at any value a
// 32-bit integer can hold: the menu's bests, the HUD, the fail panel and the level's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_fit.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

const std::vector<std::int32_t> kValues = {0, 1000, 99999, 2147483647, -2147483647 - 1};

class NumberFit : public ::testing::TestWithParam<std::int32_t> {
protected:
    NumberFit() : h(scenes()) {}
    static const SceneRegistry& scenes() { return testing::gameScenes(); }
    // The drawn commands of the labels named, each checked to be one line inside its box.
    int checkDrawn(const std::vector<std::string>& names) {
        int seen = 0;
        for (const DrawCmd& c : h.engine().drawList()) {
            if (c.kind != DrawCmd::Kind::Text || !c.source) continue;
            bool wanted = false;
            for (const auto& n : names) wanted = wanted || c.source->name() == n;
            if (!wanted) continue;
            ++seen;
            SCOPED_TRACE(c.source->name() + " \"" + c.text + "\"");
            EXPECT_TRUE(c.oneLine) << "a number never wraps";
            EXPECT_LE(c.fontSize * textWidthEm(c.text, c.bold), c.w) << "inside its box's width";
            EXPECT_LE(c.fontSize * lineHeightEm(c.bold), c.h + 1e-3f) << "and its height";
            EXPECT_GE(c.fontSize, 12.0f) << "and still readable";
        }
        return seen;
    }
    Harness h;
};

TEST_P(NumberFit, MenuBests) {
    std::vector<std::string> labels;
    for (const PlayMode& m : kPlayModes) {
        h.store().setInt(m.bestKey, GetParam());
        if (!m.menuLabel.empty()) labels.emplace_back(m.menuLabel);
    }
    h.load(scene::MainMenu);
    h.run(0.2);
    for (const auto& l : labels) EXPECT_EQ(h.text(l), std::to_string(GetParam()));
    EXPECT_EQ(checkDrawn(labels), int(labels.size()));
}

TEST_P(NumberFit, HudAndFailPanel) {
    for (const PlayMode& m : kPlayModes) {
        SCOPED_TRACE(std::string(m.scene));
        h.store().deleteAll();
        h.store().setInt(m.scoreKey, GetParam());
        h.store().setInt(m.bestKey, GetParam());
        if (!m.tutorialKey.empty()) h.store().setInt(m.tutorialKey, 1);
        h.store().setInt(key::Counter, kLives - 1);
        h.load(m.scene);
        h.run(1.5);
        EXPECT_EQ(h.text("scoreText"), std::to_string(GetParam()));
        EXPECT_GE(checkDrawn({"scoreText", "scoreText2", "highScoreText"}), 2);
        // The last life goes: the fail panel shows the run's score.
        h.engine().tap("Wrong");
        h.engine().click("Wrong");
        h.run(3.5);
        ASSERT_TRUE(h.object("Failedpanel").activeInHierarchy());
        EXPECT_EQ(checkDrawn({"scoreText1"}), 1);
    }
}

TEST_P(NumberFit, AnswerCards) {
    // Answers are small in play; the cards still take any number the generator could write.
    for (const char* scene : {"Add", "New Scene 4", "GamePlay"}) {
        SCOPED_TRACE(scene);
        h.store().setInt("tutorial", 1);
        h.load(scene);
        h.run(1.5);
        std::vector<std::string> names;
        for (const char* answer : {"RightText", "Wrongtext", "RightNumber", "WrongNumber", "RightTextNumber", "WrongtextNumber"}) {
            GameObject* o = h.find(answer);
            if (!o || !o->activeInHierarchy() || !o->get<Text>()) continue;
            o->get<Text>()->text = std::to_string(GetParam());
            names.emplace_back(answer);
        }
        h.frame();
        EXPECT_EQ(checkDrawn(names), 2);
        h.store().deleteAll();
        h.load(scene::MainMenu);
        h.frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, NumberFit, ::testing::ValuesIn(kValues),
                         [](const auto& info) {
                             const std::int32_t v = info.param;
                             return v < 0 ? "minus" + std::to_string(-(std::int64_t)v) : std::to_string(v);
                         });

}  // namespace
}  // namespace nb
