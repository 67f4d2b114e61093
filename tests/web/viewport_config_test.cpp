/*
 * Checks the pure calculations behind the browser page: fitting the 720 x 1280 reference space
 * into a window, reading the game's settings from the page, and choosing the colour at the stage's
 * edge. The tests are mostly tables, where a row holds the input and the expected result and a
 * loop or a parameterised test runs the same checks over the rows. The settings are read through a
 * callback that looks up one key, so a map or a lambda can play the page. Complaints come back in
 * a separate vector, whose size the tests compare.
 */
#include <gtest/gtest.h>

#include <map>

#include "backends/web/viewport.h"
#include "backends/web/web_config.h"

namespace nb::web {
namespace {

// The CSS size and pixel ratio go in; the rest is expected back. Scale and offsets are in canvas
// pixels, not CSS pixels: the 390 x 844 row at 3x expects a scale of 1170 / 720 = 1.625, not 390 /
// 720.
struct FitCase {
    float cssW, cssH, dpr;
    int pixelW, pixelH;
    float scale, offsetX, offsetY;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case, so it
// must stay in the namespace of FitCase.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.cssW << "x" << c.cssH << " CSS px at " << c.dpr << "x";
}

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, CentresTheReferenceSpaceAtTheLargestScale) {
    const FitCase c = GetParam();
    const Viewport v = Viewport::fit(c.cssW, c.cssH, c.dpr);
    EXPECT_EQ(v.pixelW, c.pixelW);
    EXPECT_EQ(v.pixelH, c.pixelH);
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3);
    // The corners of the reference space land on the page where the letterbox says.
    const Vec2 tl = v.refToCss({0, 0}), br = v.refToCss({720, 1280});
    // The round trip also runs for the row with a zero width and ratio, where a division by zero
    // giving NaN would fail these checks.
    EXPECT_NEAR(v.cssToRef(tl.x, tl.y).x, 0, 1e-3);
    EXPECT_NEAR(v.cssToRef(br.x, br.y).y, 1280, 1e-2);
    // Width over height must stay 0.5625, which fails if the two axes are ever scaled differently.
    EXPECT_NEAR((br.x - tl.x) / (br.y - tl.y), 720.0f / 1280.0f, 1e-3);
}

// The smaller of the two possible scales wins. For the phone, 1170 / 720 = 1.625 beats 2532 / 1280
// = 1.978, so the stage is 2080 pixels tall and each bar is (2532 - 2080) / 2 = 226. At 4x the
// ratio counts as 3, giving 1080 x 1920 rather than 1440 x 2560.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    testing::Values(
        // A phone in portrait on a 3x screen: fills the width, bars above and below.
        FitCase{390, 844, 3, 1170, 2532, 1.625f, 0, (2532 - 1280 * 1.625f) / 2},
        // A desktop window, landscape: fills the height, bars at the sides.
        FitCase{1280, 720, 1, 1280, 720, 0.5625f, (1280 - 720 * 0.5625f) / 2, 0},
        // Exactly the reference aspect at 2x: no bars at all.
        FitCase{360, 640, 2, 720, 1280, 1, 0, 0},
        // A fractional ratio (zoomed page): the store is rounded to whole pixels.
        FitCase{401, 700, 1.25f, 501, 875, 875.0f / 1280, (501 - 720 * 875.0f / 1280) / 2, 0},
        // Above 3x, only memory would grow.
        FitCase{360, 640, 4, 1080, 1920, 1.5f, 0, 0},
        // Nonsense from a page that is not laid out yet.
        FitCase{0, -5, 0, 1, 1, 1.0f / 1280, (1 - 720.0f / 1280) / 2, 0}));

TEST(Viewport, PointerInTheBarsIsOutsideTheReferenceSpace) {
    const Viewport v = Viewport::fit(1280, 720, 1);  // bars of 437.5 CSS px at each side
    // CSS x 100 maps to (100 - 437.5) / 0.5625 = -600, left of the reference space; the conversion
    // does not clamp, so contains can tell.
    EXPECT_FALSE(v.contains(v.cssToRef(100, 360)));
    EXPECT_TRUE(v.contains(v.cssToRef(640, 360)));
    const Vec2 centre = v.cssToRef(640, 360);
    EXPECT_NEAR(centre.x, 360, 1e-3);
    EXPECT_NEAR(centre.y, 640, 1e-3);
}

TEST(WebConfig, DefaultsStandWhenThePageSaysNothing) {
    std::vector<std::string> problems;
    // The page's address is left out as well, so the store link must come from the built-in
    // default.
    const GameConfig c = readConfig([](const std::string&) { return std::nullopt; }, problems);
    EXPECT_EQ(c.adGameId, "3516519");
    EXPECT_TRUE(c.adTestMode);
    EXPECT_EQ(c.storeLink, "https://play.google.com/store/apps/details?id=com.numblaze.game");
    EXPECT_TRUE(problems.empty());
}

TEST(WebConfig, GoodValuesOverrideAndBadOnesKeepTheirDefault) {
    struct Case {
        std::map<std::string, std::string> page;
        GameConfig want;
        std::size_t problems;
    };
    GameConfig d = defaultConfig();
    // Works on a copy, so d stays the untouched default that the rejected rows expect.
    auto with = [&](auto f) {
        GameConfig c = d;
        f(c);
        return c;
    };
    // A rejected value costs one problem and leaves its default. Seven digits pass as an id while
    // five and eight do not, and a flag written as "yes" or "1" is refused.
    const Case cases[] = {
        {{{"adGameId", "1234567"}, {"adTestMode", "false"}, {"storeLink", "https://example.org/x"}},
         with([](GameConfig& c) {
             c.adGameId = "1234567";
             c.adTestMode = false;
             c.storeLink = "https://example.org/x";
         }),
         0},
        {{{"adGameId", "12345"}}, d, 1},
        {{{"adGameId", "12345678"}}, d, 1},
        {{{"adTestMode", "yes"}}, d, 1},
        {{{"adTestMode", "1"}}, d, 1},
        {{{"storeLink", "javascript:alert(1)"}}, d, 1},
        {{{"storeLink", "https://example.org/a b"}}, d, 1},
        {{{"storeLink", "https://"}}, d, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const GameConfig got = readConfig(
            [&](const std::string& k) -> std::optional<std::string> {
                auto it = c.page.find(k);
                // A key the row leaves out counts as unset, not as a bad value, so it adds no
                // problem.
                if (it == c.page.end()) return std::nullopt;
                return it->second;
            },
            problems);
        EXPECT_EQ(got.adGameId, c.want.adGameId);
        EXPECT_EQ(got.adTestMode, c.want.adTestMode);
        EXPECT_EQ(got.storeLink, c.want.storeLink);
        EXPECT_EQ(problems.size(), c.problems);
    }
}

TEST(WebConfig, ThePageInvitesToItsOwnAddressUnlessAStoreLinkIsConfigured) {
    const std::string store = "https://play.google.com/store/apps/details?id=com.numblaze.game";
    struct Case {
        std::string page;
        std::optional<std::string> storeLink;
        std::string want;
        std::size_t problems;
    };
    const Case cases[] = {
        {"https://numblaze.example/play/", std::nullopt, "https://numblaze.example/play/", 0},
        {"http://127.0.0.1:8080/", std::nullopt, "http://127.0.0.1:8080/", 0},
        {"https://numblaze.example/", "https://apps.example/numblaze", "https://apps.example/numblaze", 0},
        // A bad link is reported and the page's own address stands in.
        {"https://numblaze.example/", "javascript:alert(1)", "https://numblaze.example/", 1},
        // Not on the web (a file, nothing): the built-in link.
        {"file:///home/me/site/index.html", std::nullopt, store, 0},
        {"", std::nullopt, store, 0},
        {"https://bad address/", std::nullopt, store, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // Only the store link is ever answered, so a reported problem can come from nothing else.
        const GameConfig got = readConfig(
            [&](const std::string& k) { return k == "storeLink" ? c.storeLink : std::nullopt; }, problems, c.page);
        EXPECT_EQ(got.storeLink, c.want) << c.page;
        EXPECT_EQ(problems.size(), c.problems) << c.page;
    }
}

TEST(Viewport, TheStageEdgeTakesTheFullStageRectanglesBlendedInOrder) {
    auto rect = [](float x, float y, float w, float h, Color c) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Rect;
        d.x = x, d.y = y, d.w = w, d.h = h, d.color = c;
        return d;
    };
    // Large enough to cover the whole stage, so its kind alone is what keeps it from counting.
    DrawCmd circle = rect(-100, -100, 1000, 1500, Color::rgb(0xff0000));
    circle.kind = DrawCmd::Kind::Circle;
    const Color ink = Color::rgb(0x1d2440);
    const Color blue = Color::rgb(0x243b6b);
    struct Case {
        const char* what;
        DrawList list;
        float r, g, b;  // 0..255
    };
    // The dimming row blends in list order: red is 11 * 0.72 + 36 * 0.28 = 18, over the backdrop's
    // 36.
    const Case cases[] = {
        {"nothing drawn: the stage's own fill", {}, 0x1d, 0x24, 0x40},
        {"the backdrop", {rect(0, 0, 720, 1280, blue)}, 0x24, 0x3b, 0x6b},
        {"a card on it changes nothing", {rect(0, 0, 720, 1280, blue), rect(20, 20, 680, 300, Color::rgb(0xffffff))},
         0x24, 0x3b, 0x6b},
        {"a dimming panel over it", {rect(0, 0, 720, 1280, blue), rect(0, 0, 720, 1280, Color::rgb(0x0b1024, 0.72f))},
         18.0f, 28.04f, 55.88f},
        {"a circle is no edge", {rect(0, 0, 720, 1280, blue), circle}, 0x24, 0x3b, 0x6b},
        {"larger than the stage still covers it", {rect(-10, -10, 740, 1300, Color::rgb(0x3b2f63))}, 0x3b, 0x2f, 0x63},
    };
    for (const Case& c : cases) {
        // With an empty list the fallback colour passed here must come back.
        const Color got = stageEdgeColor(c.list, ink);
        EXPECT_NEAR(got.r * 255, c.r, 0.01) << c.what;
        EXPECT_NEAR(got.g * 255, c.g, 0.01) << c.what;
        EXPECT_NEAR(got.b * 255, c.b, 0.01) << c.what;
        // The result stays opaque even after a translucent panel is blended in.
        EXPECT_EQ(got.a, 1) << c.what;
    }
}

}  // namespace
}  // namespace nb::web
