// Labels that shrink to fit: measured with the shipped fonts' metrics, one line, in the box.
#include "engine/text_fit.h"

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

TEST(TextFit, WidthsComeFromTheShippedFontsAdvances) {
    struct Case {
        const char* text;
        bool bold;
        float em;
    } cases[] = {
        {"", false, 0},
        {"0", false, 0.63623f},
        {"0", true, 0.69580f},
        {"-2147483648", true, 0.41504f + 10 * 0.69580f},
        {"2147483647", false, 10 * 0.63623f},
        {"A b", false, 0.68408f + 0.31787f + 0.63477f},
        {"12\n", true, 2 * 0.69580f},                   // a line feed takes no room
        {"\xe2\x88\x92" "7", false, 0.83789f + 0.63623f},  // a real minus sign
        {"\xe4\xb8\xad", false, 1.0f},                   // a letter not in the table: a whole em
        {"\xff", false, 1.0f},                           // broken UTF-8: one unknown letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(textWidthEm(c.text, c.bold), c.em, 1e-4f);
    }
    EXPECT_NEAR(lineHeightEm(true), 1.16406f, 1e-4f);
}

TEST(TextFit, ShrinksOnlyWhatWouldLeaveItsBox) {
    // The menu's best label: 136 x 52 at 44, bold.
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"0", 44},
        {"1000", 44},                                          // four digits keep their size
        {"99999", 136 * 0.95f / (5 * 0.69580f)},               // five do not
        {"2147483647", 136 * 0.95f / (10 * 0.69580f)},
        {"-2147483648", 136 * 0.95f / (0.41504f + 10 * 0.69580f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float size = shrunkFontSize(c.text, 44, true, {136, 52});
        EXPECT_NEAR(size, c.expected, 1e-3f);
        EXPECT_LE(size * textWidthEm(c.text, true), 136.0f) << "inside the box's width";
        EXPECT_LE(size * lineHeightEm(true), 52.0f + 1e-3f) << "and its height";
    }
    // A box lower than a line of the size asked for takes the size of one line.
    EXPECT_NEAR(shrunkFontSize("7", 84, true, {300, 50}), 50 / 1.16406f, 1e-3f);
    // A box too small for any reading size still gets a size, not zero or less.
    EXPECT_FLOAT_EQ(shrunkFontSize("-2147483648", 44, true, {2, 52}), kMinFitSize);
    EXPECT_FLOAT_EQ(shrunkFontSize("12", 3, true, {1, 1}), 3) << "never larger than asked";
}

class TextFitDraw : public EngineTest {};

TEST_F(TextFitDraw, AShrinkingLabelIsDrawnOnOneLineAtItsFittedSizeAndAWrappingOneAsItWas) {
    scene("s", [](SceneBuilder& b) {
        for (auto [name, fit] : {std::pair{"best", TextFit::Shrink}, std::pair{"line", TextFit::Wrap}}) {
            GameObject& o = b.object(name);
            o.setPosition({360, 100, 0});
            o.setSize({136, 52});
            Text& t = o.add<Text>();
            t.text = "-2147483648";
            t.fontSize = 44;
            t.bold = true;
            t.fit = fit;
        }
    });
    open("s");
    frame();
    const DrawList& list = engine().drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].oneLine);
    EXPECT_NEAR(list[0].fontSize, 136 * 0.95f / (0.41504f + 10 * 0.69580f), 1e-3f);
    EXPECT_FALSE(list[1].oneLine);
    EXPECT_FLOAT_EQ(list[1].fontSize, 44);
    // The label's text changes: the next frame fits the new one.
    harness().object("best").get<Text>()->text = "7";
    frame();
    EXPECT_FLOAT_EQ(engine().drawList()[0].fontSize, 44);
}

}  // namespace
}  // namespace nb::test
