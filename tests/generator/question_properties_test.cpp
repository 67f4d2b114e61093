// Properties over many seeded questions per mode and tier, the triple mode's spread for
// several lengths, and label objects whose text sits on the object or deeper.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/generator/question_generator.h"
#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

struct Seen {
    std::vector<int> faces;  // face indexes of the dice that got a copy
    std::string right, wrong;
    Vec3 rightAt, wrongAt;
    std::vector<std::string> log;
};

Seen look(ModeGame& g) {
    Seen s;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "objects" + std::to_string(i);
        if (g.h.engine().copies(name) == 0) continue;
        const std::string& sprite = g.h.object(name).get<SpriteRenderer>()->sprite;
        s.faces.push_back(std::stoi(sprite.substr(4)) - 1);
    }
    s.right = g.h.text("RightText");
    s.wrong = g.h.text("Wrongtext");
    s.rightAt = g.h.object("RightText").position();
    s.wrongAt = g.h.object("Wrongtext").position();
    s.log = g.takeLog();
    return s;
}

// The answer to the mode's question about these faces (the words of the mode table).
int answerTo(std::string_view question, const std::vector<int>& faces) {
    int sum = 0;
    for (int f : faces) sum += f + 1;
    if (question == "double the sum") return 2 * sum;
    if (question == "triple the sum") return 3 * sum;
    if (question == "the sum plus one") return sum + 1;
    if (question == "the average") return sum / int(faces.size());
    return sum;  // the sum, also the sum written as a negative number
}

class SeededQuestions : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SeededQuestions, TheRightLabelAnswersAndTheWrongOneDiffers) {
    const std::string_view sceneName = GetParam();
    const PlayMode& row = requireMode(sceneName);
    const PlayMode& m = row;
    const std::string prefix(row.generator.prefix);
    ModeGame g;
    g.dismissTutorials();
    const std::int32_t scores[] = {m.tierBounds[0], m.tierBounds[1], m.tierBounds[2],
                                   m.tierBounds[3], m.tierBounds[3] + 1};
    std::set<std::size_t> sizes;
    for (std::int32_t score : scores) {
        g.h.store().setInt(m.scoreKey, score);
        for (std::uint32_t seed = 1; seed <= 120; ++seed) {
            g.h.random().seed(seed);
            g.start(sceneName);
            const Seen s = look(g);
            SCOPED_TRACE(::testing::Message()
                         << sceneName << " score " << score << " seed " << seed);
            ASSERT_GE(s.faces.size(), 2u);
            sizes.insert(s.faces.size());
            int sum = 0;
            for (std::size_t i = 0; i < s.faces.size(); ++i) {
                sum += s.faces[i] + 1;
                const bool higher = score > m.tierBounds[3];
                const FaceRange r =
                    i < 2 ? kAllFaces : higher ? kHigherFaces : row.generator.extraDice;
                EXPECT_GE(s.faces[i], r.lowest());
                EXPECT_LT(s.faces[i], r.end(6));
            }
            if (m.question == "the average") {
                EXPECT_EQ(sum % int(s.faces.size()), 0);
            }
            const int right = answerTo(m.question, s.faces);
            EXPECT_EQ(s.right, prefix + std::to_string(right));

            // Both labels carry the prefix; the numbers always differ.
            ASSERT_EQ(s.wrong.rfind(prefix, 0), 0u) << s.wrong;
            const int wrong = std::stoi(s.wrong.substr(prefix.size()));
            EXPECT_NE(wrong, right);
            EXPECT_GE(wrong, 0);
            if (m.question == "triple the sum") {
                EXPECT_GT(wrong, right) << "never below the right answer";
                EXPECT_LE(wrong - right, std::max(3, kTripleSpreadLength - 1));
            } else if (right > 3) {
                // Too big for the small-number rule: within reach of the offset.
                EXPECT_LE(std::abs(wrong - right), 3);
            } else {
                EXPECT_LE(wrong, right + 3);
            }

            // Two different slots; the log's last slot line is s1, the right label's slot.
            EXPECT_FALSE(s.rightAt == s.wrongAt);
            ASSERT_GE(s.log.size(), 3u);
            const std::string s1 = s.log[s.log.size() - 2];
            const Vec3 slot = g.h.object("testText" + s1).position();
            EXPECT_EQ(s.rightAt, slot);
        }
    }
    // Each tier was reached, the mixed one with more than one size.
    EXPECT_EQ(sizes, (std::set<std::size_t>{2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SeededQuestions, ::testing::ValuesIn(testing::kModeScenes),
                         testing::sceneTestName);

// The triple mode's wrong answer is right + d for d from [0, L), with 0 made into 3.
TEST(TripleSpread, TheLengthOfTheWiredArraySetsTheSpread) {
    for (int length : {1, 2, 3, 4, 7}) {
        std::set<int> expected{3};
        for (int d = 1; d < length; ++d) expected.insert(d);
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 150; ++seed) {
            ModeGame g;
            g.dismissTutorials();
            g.h.random().seed(seed);
            g.h.load(scene::TripleIt);
            static_cast<NewBehaviourScript3X&>(g.controller()).falseRandomNumber.assign(length, 9);
            g.h.frame();
            const int right = std::stoi(g.h.text("RightText"));
            const int wrong = std::stoi(g.h.text("Wrongtext"));
            seen.insert(wrong - right);
            EXPECT_EQ(g.takeLog().front(), "Length is  " + std::to_string(length));
        }
        EXPECT_EQ(seen, expected) << "length " << length;
    }
}

TEST(TripleSpread, TheOffsetIsDrawnFromZeroUpToTheLength) {
    for (int length : {1, 3, 7}) {
        for (int d = 0; d <= length; ++d) {
            ModeGame g;
            for (double v : {0.0, 1.0, 4.0, 0.0, 1.0, 0.0, 2.0}) g.h.random().queue(v);
            g.h.random().queue(d);
            g.h.load(scene::TripleIt);
            static_cast<NewBehaviourScript3X&>(g.controller()).falseRandomNumber.assign(length, 0);
            g.h.frame();
            if (d == length) {
                EXPECT_NE(g.h.random().error(), "") << "d = L does not fit [0, L)";
                continue;
            }
            EXPECT_EQ(g.h.random().error(), "");
            EXPECT_EQ(g.h.text("RightText"), "21");
            EXPECT_EQ(g.h.text("Wrongtext"), std::to_string(21 + (d == 0 ? 3 : d)));
        }
    }
}

// Label objects: the number goes into the first text label on the object or among its
// children, and the object itself is what moves to the slot.
class LabelRig final : public Behaviour {
public:
    DiceBoard board;
    std::vector<GameObject*> objects, sprites;
    std::vector<Text*> slots;
    std::string_view className() const override { return "LabelRig"; }
    void start() override {
        board.objects = objects;
        board.diceSprites = sprites;
        board.slots = slots;
        buildQuestion(modeOf(scene::Add2).generator, Tier::TwoDice, board,
                      {ctx().random, ctx().world, ctx().log});
    }
};

TEST(LabelObjects, TheTextIsFoundOnTheObjectOrAmongItsChildren) {
    SceneRegistry scenes;
    scenes.add("Rig", [](SceneBuilder& b) {
        auto& rig = b.object("LabelRig").add<LabelRig>();
        for (int i = 0; i < 6; ++i) {
            auto& s = b.object("diceSprites" + std::to_string(i));
            s.add<SpriteRenderer>().sprite = "face" + std::to_string(i + 1);
            rig.sprites.push_back(&s);
        }
        for (int i = 0; i < 2; ++i) {
            auto& d = b.object("objects" + std::to_string(i));
            d.add<SpriteRenderer>();
            rig.objects.push_back(&d);
            auto& slot = b.object("testText" + std::to_string(i));
            slot.setPosition({100.0f + 400 * i, 900, 0});
            rig.slots.push_back(&slot.add<Text>());
        }
        // The right label's text on the object itself, the wrong one's two levels down.
        auto& right = b.object("RightText");
        right.add<Text>();
        auto& wrong = b.object("Wrongtext");
        auto& inner = b.object("Inner", &wrong);
        b.object("Deeper", &inner).add<Text>();
        rig.board.faces = 6;
        rig.board.labelObjects = true;
        rig.board.right = &right;
        rig.board.wrong = &wrong;
    });
    Harness h(scenes);
    for (double v : {1.0, 4.0, 0.0, 1.0, 0.0, 1.0, -1.0, 0.0, 0.0}) h.random().queue(v);
    h.load("Rig");
    h.frame();
    EXPECT_EQ(h.random().error(), "");
    EXPECT_EQ(h.object("RightText").get<Text>()->text, "7");
    EXPECT_EQ(h.object("Deeper").get<Text>()->text, "6");
    EXPECT_EQ(h.object("objects0").get<SpriteRenderer>()->sprite, "face2");
    EXPECT_EQ(h.object("objects1").get<SpriteRenderer>()->sprite, "face5");
    EXPECT_EQ(h.object("RightText").position(), (Vec3{100, 900, 0}));
    EXPECT_EQ(h.object("Wrongtext").position(), (Vec3{500, 900, 0}));
    EXPECT_EQ(h.object("Deeper").position(), (Vec3{500, 900, 0}))
        << "the text moves with its object";
}

}  // namespace
}  // namespace nb
