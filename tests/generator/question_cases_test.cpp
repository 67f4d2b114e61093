// The generator as the player meets it: each mode scene started on queued draws, then the
// dice, copies, labels, slots and log lines read back from the scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

// Where the copies of die 1..4 are put by the queued position draws.
Vec3 copyAt(int i) { return {-1.5f + i, 0.5f + i, 0}; }

// One question: the draws to feed the game, in the order it takes them, and what the scene must
// then show. A row has to list every draw its tier and mode make, because the test counts them.
struct Case {
    const char* what;
    std::string_view scene;
    // Picks the tier, and with it how many dice and which ranges. In the rows for the first sum
    // scene, 10 still gives two dice, 11 gives three, 31 gives four, 51 and 100 are mixed, and 101
    // is the higher numbers.
    std::int32_t score;
    // What a value means depends on the mode: 0 gives three dice in the sum scene but two in the
    // double, negative and average scenes.
    std::optional<int> mixed;         // the mixed-tier draw, when the score is in that tier
    // Can be longer than faces, since rejected draws are listed too. The average row {2, 3, 1, 4}
    // keeps 2, rejects 3 and 1 for their odd parity and takes 4, which leaves faces {2, 4}.
    std::vector<double> faceDraws;    // with the average mode's redraws
    std::vector<int> faces;           // the final face indexes, die 1 first
    // The second value is there only when the first attempt comes out too small. With a right
    // answer of 2 and an offset of -2 the attempt is 0, so a replacement is drawn; a replacement
    // of 2 equals the right answer and is pushed on to 4.
    std::vector<double> wrongDraws;   // the offset, then the small-number replacement if any
    // Two slot draws, both 0 or 1. The first decides where the labels go; the second is still
    // drawn and logged, but the expected positions do not depend on it.
    int s1, s2;
    const char* right;
    const char* wrong;
    // Face index lines that come before the slot lines in the log. Only the average rows with two
    // dice have them.
    std::vector<std::string> indexLines;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.scene << ": " << c.what;
}

struct Shown {
    std::vector<std::string> sprites;  // objects0..3
    std::vector<int> copies;
    std::string right, wrong;
    int rightSlot = -1, wrongSlot = -1;
    std::vector<std::string> log;
};

class GeneratorCases : public ::testing::TestWithParam<Case> {};

// Plays a row end to end: queues its draws, starts the scene, then compares dice, labels, slots
// and log. As the queue is plain numbers, a changed draw order in the generator shows up here as a
// range error, a wrong count or a wrong picture.
TEST_P(GeneratorCases, BuildsTheQuestionFromTheDrawsInOrder) {
    const Case& c = GetParam();
    ModeGame g;
    g.dismissTutorials();
    g.h.store().setInt(requireMode(c.scene).scoreKey, c.score);

    // The first row queues ten values: 1 for the background, faces 1 and 4, two positions of two
    // numbers each, offset -1, then slots 1 and 1.
    std::vector<double> draws{1};  // the background
    // Tests whether there is a value, not the value itself, so a mixed draw of 0 is queued as
    // well.
    if (c.mixed) draws.push_back(*c.mixed);
    draws.insert(draws.end(), c.faceDraws.begin(), c.faceDraws.end());
    // Runs over the final faces, not the face draws, since a rejected face gets no position.
    // Neighbouring spots lie one unit apart on both axes, and the copies are expected exactly
    // there, so the spacing must leave the free-spot rule nothing to move.
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        draws.push_back(copyAt(int(i)).x);
        draws.push_back(copyAt(int(i)).y);
    }
    draws.insert(draws.end(), c.wrongDraws.begin(), c.wrongDraws.end());
    draws.push_back(c.s1);
    draws.push_back(c.s2);
    for (double d : draws) g.h.random().queue(d);

    g.start(c.scene);
    // An empty error means each queued value fitted the range of the draw that took it; the count
    // below then catches a draw too many or too few.
    EXPECT_EQ(g.h.random().error(), "");
    EXPECT_EQ(g.h.random().draws(), draws.size()) << "every draw queued, no more";
    EXPECT_TRUE(g.h.object("BG1").activeSelf());

    const int k = int(c.faces.size());
    // Looks at all four templates, so a die left out of the question is also checked: no copy, and
    // still the first face.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "objects" + std::to_string(i);
        GameObject& die = g.h.object(name);
        const bool inQuestion = i < k;
        EXPECT_EQ(g.h.engine().copies(name), inQuestion ? 1 : 0) << name;
        // Sprite names count from one and face indexes from zero, so index 4 is die-5.
        EXPECT_EQ(die.get<SpriteRenderer>()->sprite,
                  inQuestion ? "die-" + std::to_string(c.faces[i] + 1) : "die-1")
            << name;
        // The templates stand off camera at x -30, -32, -34 and -36; only their copies go on the
        // table.
        EXPECT_EQ(die.position().x, -30.0f - 2 * i) << name << " keeps its place";
        if (inQuestion) {
            GameObject& copy = g.h.object(name + " copy");
            EXPECT_EQ(copy.position(), copyAt(i)) << name;
            EXPECT_EQ(copy.get<SpriteRenderer>()->sprite, die.get<SpriteRenderer>()->sprite);
        }
    }

    EXPECT_EQ(g.h.text("RightText"), c.right);
    EXPECT_EQ(g.h.text("Wrongtext"), c.wrong);
    const Vec3 slot[2] = {g.h.object("testText0").position(), g.h.object("testText1").position()};
    EXPECT_EQ(g.h.object("RightText").position(), slot[c.s1]);
    // The wrong label takes whichever slot the right one left. In the first row both slot draws
    // are 1, yet the wrong label is in slot 0.
    EXPECT_EQ(g.h.object("Wrongtext").position(), slot[1 - c.s1]);
    // The answer targets ride on their labels.
    EXPECT_EQ(g.h.object("Right").position(), slot[c.s1]);
    EXPECT_EQ(g.h.object("Wrong").position(), slot[1 - c.s1]);

    // The whole log is compared in order, so an extra line fails as surely as a missing one.
    std::vector<std::string> log;
    if (c.scene == scene::TripleIt)
        log.push_back("Length is  " + std::to_string(kTripleSpreadLength));
    log.insert(log.end(), c.indexLines.begin(), c.indexLines.end());
    // The second slot draw is logged before the first, the reverse of the order they are drawn in.
    log.push_back(std::to_string(c.s2));
    log.push_back(std::to_string(c.s1));
    log.push_back("This Is me0");
    EXPECT_EQ(g.takeLog(), log);
}

using L = std::vector<std::string>;

// Faces 1 and 4 show 2 and 5, so the first row's right answer is 7 and offset -1 gives 6. An
// attempt equal to the right answer moves on by two, or by three in the triple scene (21 to 24).
// In the next number and average rows the offset counts from one above the right answer: 8 with -2
// gives 7, while 8 with -1 lands on 8 and ends at 10.
INSTANTIATE_TEST_SUITE_P(
    EveryController, GeneratorCases,
    ::testing::Values(
        // Sum.
        Case{"two dice, offset -1", scene::Add, 0, {}, {1, 4}, {1, 4}, {-1}, 1, 1, "7", "6", {}},
        Case{"small number replaced, then kept apart", scene::Add, 10, {}, {0, 0}, {0, 0}, {-2, 2},
             0, 1, "2", "4", {}},
        Case{"a replacement of 0 stays", scene::Add, -5, {}, {0, 0}, {0, 0}, {-1, 0}, 0, 0, "2",
             "0", {}},
        Case{"a replacement of 1 stays", scene::Add, 0, {}, {0, 0}, {0, 0}, {-1, 1}, 1, 0, "2", "1",
             {}},
        Case{"offset 0 ends two above", scene::Add, 0, {}, {2, 3}, {2, 3}, {0}, 0, 1, "7", "9", {}},
        Case{"three dice", scene::Add, 11, {}, {5, 5, 2}, {5, 5, 2}, {2}, 1, 0, "15", "17", {}},
        Case{"four dice never reach the small-number rule", scene::Add, 31, {}, {0, 0, 0, 0},
             {0, 0, 0, 0}, {-2}, 0, 1, "4", "2", {}},
        Case{"mixed 0: three dice", scene::Add, 100, 0, {0, 1, 2}, {0, 1, 2}, {1}, 1, 1, "6", "7",
             {}},
        Case{"mixed 2: four dice", scene::Add, 51, 2, {0, 1, 2, 2}, {0, 1, 2, 2}, {1}, 1, 1, "9",
             "10", {}},
        Case{"higher numbers", scene::Add, 101, {}, {5, 5, 5, 5}, {5, 5, 5, 5}, {1}, 0, 0, "24",
             "25", {}},
        // The second sum scene: the same numbers, label objects.
        Case{"two dice, offset -1", scene::Add2, 0, {}, {1, 4}, {1, 4}, {-1}, 1, 1, "7", "6", {}},
        Case{"small number replaced, then kept apart", scene::Add2, 0, {}, {0, 0}, {0, 0}, {-2, 2},
             1, 1, "2", "4", {}},
        Case{"mixed 1: three dice", scene::Add2, 60, 1, {3, 3, 2}, {3, 3, 2}, {-2}, 0, 1, "11",
             "9", {}},
        // Double.
        Case{"two dice", scene::DoubleIt, 40, {}, {1, 4}, {1, 4}, {-1}, 1, 1, "14", "13", {}},
        Case{"three dice: die 3 shows face 1", scene::DoubleIt, 41, {}, {2, 3, 0}, {2, 3, 0}, {0},
             0, 0, "16", "18", {}},
        Case{"four dice: dice 3 and 4 show face 1", scene::DoubleIt, 200, {}, {5, 5, 0, 0},
             {5, 5, 0, 0}, {2}, 1, 0, "28", "30", {}},
        Case{"mixed 0: two dice", scene::DoubleIt, 201, 0, {0, 0}, {0, 0}, {-2}, 0, 1, "4", "2",
             {}},
        Case{"higher numbers", scene::DoubleIt, 301, {}, {0, 0, 2, 2}, {0, 0, 2, 2}, {-2}, 1, 1,
             "16", "14", {}},
        // Triple, spread length 4.
        Case{"offset 0 ends three above", scene::TripleIt, 0, {}, {1, 4}, {1, 4}, {0}, 1, 1, "21",
             "24", {}},
        Case{"offset 2", scene::TripleIt, 0, {}, {1, 4}, {1, 4}, {2}, 0, 1, "21", "23", {}},
        Case{"three dice, offset 3", scene::TripleIt, 120, {}, {0, 0, 0}, {0, 0, 0}, {3}, 1, 0,
             "9", "12", {}},
        Case{"mixed 1: three dice", scene::TripleIt, 400, 1, {5, 5, 0}, {5, 5, 0}, {1}, 0, 0, "39",
             "40", {}},
        Case{"401: higher numbers", scene::TripleIt, 401, {}, {0, 0, 2, 3}, {0, 0, 2, 3}, {1}, 1,
             0, "27", "28", {}},
        // Negative.
        Case{"both labels carry the sign", scene::InverseIt, 0, {}, {1, 4}, {1, 4}, {-1}, 1, 1,
             "-7", "-6", {}},
        Case{"a replacement of 0 shows as -0", scene::InverseIt, 0, {}, {0, 0}, {0, 0}, {-2, 0}, 0,
             0, "-2", "-0", {}},
        Case{"349 is mixed: 0 gives two dice", scene::InverseIt, 349, 0, {2, 2}, {2, 2}, {1}, 0, 1,
             "-6", "-7", {}},
        Case{"350: higher numbers", scene::InverseIt, 350, {}, {1, 1, 5, 4}, {1, 1, 5, 4}, {2}, 1,
             1, "-15", "-17", {}},
        // Next number.
        Case{"offset -1 ends two above", scene::NextNumber, 0, {}, {1, 4}, {1, 4}, {-1}, 1, 1, "8",
             "10", {}},
        Case{"offset -2 ends one below", scene::NextNumber, 0, {}, {1, 4}, {1, 4}, {-2}, 0, 0, "8",
             "7", {}},
        Case{"349 is mixed: 2 gives four dice", scene::NextNumber, 349, 2, {1, 2, 0, 0},
             {1, 2, 0, 0}, {2}, 0, 1, "8", "11", {}},
        Case{"350: higher numbers", scene::NextNumber, 350, {}, {0, 0, 2, 2}, {0, 0, 2, 2}, {0}, 1,
             0, "9", "10", {}},
        // Average.
        Case{"two dice: the second redrawn until the parities match", scene::Average, 0, {},
             {2, 3, 1, 4}, {2, 4}, {-2}, 1, 1, "4", "3", {"Index 1: 2", "Index 2: 4"}},
        Case{"two dice of the same parity: no redraw", scene::Average, 0, {}, {1, 5}, {1, 5}, {1},
             0, 1, "4", "6", {"Index 1: 1", "Index 2: 5"}},
        Case{"a right answer of 1: the small-number rule applies", scene::Average, 0, {}, {0, 0},
             {0, 0}, {-1, 4}, 0, 1, "1", "4", {"Index 1: 0", "Index 2: 0"}},
        Case{"three dice: all redrawn until the sum divides by 3", scene::Average, 41, {},
             {0, 0, 1, 1, 2, 3}, {1, 2, 3}, {2}, 1, 0, "3", "6", {}},
        Case{"four dice: all redrawn until the sum divides by 4", scene::Average, 121, {},
             {0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0}, {-2, 1}, 0, 0, "1", "3", {}},
        Case{"higher numbers: dice 3 and 4 redrawn from [2, N)", scene::Average, 350, {},
             {0, 0, 2, 3, 0, 0, 2, 2}, {0, 0, 2, 2}, {-1}, 1, 1, "2", "4", {}},
        Case{"mixed 0: two dice", scene::Average, 201, 0, {5, 5}, {5, 5}, {2}, 0, 0, "6", "9",
             {"Index 1: 5", "Index 2: 5"}}));

// A face draw outside the mode's range does not fit the draw that takes it.
struct RangeCase {
    std::string_view scene;
    std::int32_t score;
    std::vector<double> faces;  // the last value is one past the range of its die
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.scene << " at score " << c.score; }

class FaceRanges : public ::testing::TestWithParam<RangeCase> {};

// Each row is played twice, first with the last die one lower, which must fit, then with the value
// as written, which must not. For {0, 6} in the sum scene, 5 is accepted and 6 refused, which pins
// the bound from both sides.
TEST_P(FaceRanges, TheLastValueDoesNotFit) {
    const RangeCase& c = GetParam();
    for (bool overTheTop : {false, true}) {
        // A new game for each pass keeps the queue and any error of one from reaching the other.
        ModeGame g;
        g.h.store().setInt(requireMode(c.scene).scoreKey, c.score);
        // The background is drawn ahead of the faces and would otherwise take the first of them.
        g.h.random().queue(0);
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            const bool last = i + 1 == c.faces.size();
            g.h.random().queue(last && !overTheTop ? c.faces[i] - 1 : c.faces[i]);
        }
        // Positions, offset and slots are not queued, so the passing half also relies on an
        // unqueued draw not being an error.
        g.start(c.scene);
        EXPECT_EQ(g.h.random().error().empty(), !overTheTop)
            << c.scene << " " << c.score << ": " << g.h.random().error();
    }
}

// The last number is the exclusive bound for that die: 3 lets the sum scene's third die reach
// index 2, 1 leaves the double scene's third die only index 0. A row from the mixed tier would
// need its own draw before the faces, which the test does not queue.
INSTANTIATE_TEST_SUITE_P(
    EveryController, FaceRanges,
    ::testing::Values(RangeCase{scene::Add, 0, {0, 6}}, RangeCase{scene::Add, 11, {0, 0, 3}},
                      RangeCase{scene::Add2, 31, {0, 0, 0, 3}},
                      RangeCase{scene::Add, 101, {0, 0, 2, 6}},
                      RangeCase{scene::DoubleIt, 41, {0, 0, 1}},
                      RangeCase{scene::TripleIt, 121, {0, 0, 0, 1}},
                      RangeCase{scene::InverseIt, 41, {0, 0, 1}},
                      RangeCase{scene::NextNumber, 121, {0, 0, 0, 1}},
                      RangeCase{scene::NextNumber, 350, {0, 0, 5, 6}},
                      RangeCase{scene::Average, 41, {0, 0, 6}},
                      RangeCase{scene::Average, 121, {0, 0, 0, 6}}));

TEST(FaceRanges, HigherNumberDiceStartAtFaceThree) {
    for (auto sceneName : testing::kModeScenes) {
        ModeGame g;
        // Beyond the last tier bound of every mode, so each one plays its higher numbers with four
        // dice.
        g.h.store().setInt(requireMode(sceneName).scoreKey, 1000);
        for (double v : {0.0, 0.0, 0.0, 1.0}) g.h.random().queue(v);  // die 3 below [2, N)
        g.start(sceneName);
        // Matches the range quoted in the error, which proves that die 3 refused the 1 and shows
        // both ends: index 2 is allowed, 6 is not.
        EXPECT_NE(g.h.random().error().find("[2, 6)"), std::string::npos) << sceneName;
    }
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

// The formula every mode's right answer follows, and the value the level scene shows for it.
TEST(AnswerFormula, EachModesNumberAndTheValueItStandsFor) {
    struct Case {
        std::string_view scene;
        // The sum is of the pips shown, not of the zero-based face indexes.
        std::int32_t sum, dice;
        std::int32_t number;  // after the label's prefix
        // Differs from the number only for the negative scene, where the label prints 7 after its
        // minus sign and stands for -7.
        std::int32_t value;
    };
    // The two average rows show the dice count at work: 12 over three dice and 8 over two both
    // give 4.
    const Case cases[] = {
        {scene::Add, 7, 2, 7, 7},          {scene::Add2, 11, 3, 11, 11},
        {scene::DoubleIt, 7, 2, 14, 14},   {scene::TripleIt, 9, 3, 27, 27},
        {scene::InverseIt, 7, 2, 7, -7},   {scene::NextNumber, 12, 4, 13, 13},
        {scene::Average, 12, 3, 4, 4},     {scene::Average, 8, 2, 4, 4},
    };
    for (const Case& c : cases) {
        const GeneratorRow& row = requireMode(c.scene).generator;
        EXPECT_EQ(rightAnswer(row.right, c.sum, c.dice), c.number) << c.scene;
        EXPECT_EQ(answerValue(row, c.sum, c.dice), c.value) << c.scene;
    }
}

}  // namespace
}  // namespace nb
