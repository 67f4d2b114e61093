// What the backends draw over the game (the share sheet, an ad's test video and card, test
// banners, the focus rings on their controls) in every look a player can choose: each text at
// 4.5:1 against what is painted under it in the game's own colours (3:1 when large), 7:1 with
// high contrast; with large text every word half as large again, each still fitting its box,
// none running into another or off the stage; and every control taking a press over at least
// 100 reference units each way (44 CSS pixels on a 320 x 568 phone).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/simulated_ad_service.h"
#include "backends/common/share_sheet.h"
#include "engine/contrast_theme.h"
#include "engine/text_fit.h"
#include "platform/palette.h"
#include "tests/scenes/frame_measure.h"

namespace nb::backend {
namespace {

// The fields are filled by position and are all strings, so reordering them in ShareRequest would
// still compile but put the words in the wrong places. The long invitation and link are what make
// the wrapping and fitting checks below meaningful.
ShareRequest invitation() {
    return {"Share Via", "Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n", "TITLE",
            "https://play.google.com/store/apps/details?id=com.numblaze.game"};
}

// One combination of the two display switches. The name only labels a failing case.
struct Look {
    const char* name;
    bool highContrast, largeText;
};

// An overlay as a backend draws it, over a game frame (its backdrop and a card, themed as the
// engine themes them), with the rectangles that take its presses.
struct Drawn {
    DrawList list;
    // Commands before this index are the game's. The tests judge texts from here on, yet still
    // count the earlier commands as paint under them.
    std::size_t first = 0;  // the overlay's first command
    // Stays empty when an ad does not block input, and the loop over controls then has nothing to
    // check.
    std::vector<RefRect> controls;
};

struct Overlay {
    const char* name;
    // Appends to the Drawn it is given, so each case must start from a fresh one.
    std::function<void(const Look&, Drawn&)> draw;
};

// Has to run before the overlay is appended, because it also marks where the overlay begins.
void gameUnder(const Look& look, Drawn& d) {
    addRect(d.list, {0, 0, kRefWidth, kRefHeight}, palette::kBackdrops[0]);
    addRect(d.list, {60, 300, 600, 600}, palette::kPaper, 24);  // a light card the overlay covers
    // Recolours only the game's commands, the only ones in the list so far. The overlay learns of
    // high contrast through its own setLook, so its colours are tested as it chose them itself.
    if (look.highContrast) applyHighContrast(d.list);
    d.first = d.list.size();
}

// Brings a real ShareSheet into the wanted status through its public calls, so what is drawn is a
// state a player can reach.
void sheet(const Look& look, Drawn& d, ShareSheet::Status status, bool ring) {
    gameUnder(look, d);
    // The fake clipboard's answer decides the status: no value leaves the sheet at Copying, true
    // gives Copied and false gives Failed.
    ShareSheet s([status](const std::string&) -> std::optional<bool> {
        if (status == ShareSheet::Status::Copying) return std::nullopt;
        return status == ShareSheet::Status::Copied;
    });
    s.setLook({look.highContrast, look.largeText});
    s.open(invitation(), ring);
    if (status != ShareSheet::Status::Idle) {
        s.press(ShareSheet::Control::Copy);
        if (!ring) s.handlePointer({0, 0});  // a tap hides the ring...
        // The tap at the stage's corner lies beside the sheet and so closes it too. A new opening
        // starts at Idle, which is why Copy has to be pressed a second time to get the status
        // back.
        if (!ring) s.open(invitation()), s.press(ShareSheet::Control::Copy);  // ...and the sheet again
    }
    s.append(d.list);
    // Read after setLook, so these are the areas of the layout that was drawn.
    d.controls = {s.copyArea(), s.closeArea()};
}

// The callback `up` picks what the service shows. It runs after initialize and a tick of zero
// seconds, so that with a readyDelay of 0 the placement can be ready before any time has passed.
void ad(const Look& look, Drawn& d, const std::function<void(SimulatedAdService&)>& up, bool ring) {
    gameUnder(look, d);
    SimulatedAdService ads({.testMode = true, .readyDelay = 0, .videoSeconds = 5, .placements = {"Continue"}});
    ads.setLook(look.highContrast, look.largeText);
    ads.initialize("1234567", true);
    ads.tick(0);
    up(ads);
    // With videoSeconds at 5 this leaves 3.75 seconds to run, so the frame shows an ad still in
    // progress.
    ads.tick(1.25);  // a video a little way in
    if (ring) ads.handleKey(SimulatedAdService::Key::Move);
    ads.appendOverlay(d.list);
    if (ads.blocksInput()) {
        const auto a = ads.controlArea();
        d.controls = {{a.x, a.y, a.w, a.h}};
    }
}

// Ten overlays, each drawn in four looks, make 40 cases. Every draw builds its own sheet or ad
// service, so no focus, status or timer carries over from one look to the next.
std::vector<Overlay> overlays() {
    using Status = ShareSheet::Status;
    return {
        {"share sheet", [](const Look& l, Drawn& d) { sheet(l, d, Status::Idle, false); }},
        {"share sheet with its ring", [](const Look& l, Drawn& d) { sheet(l, d, Status::Idle, true); }},
        {"share sheet copying", [](const Look& l, Drawn& d) { sheet(l, d, Status::Copying, false); }},
        {"share sheet copied", [](const Look& l, Drawn& d) { sheet(l, d, Status::Copied, false); }},
        {"share sheet refused", [](const Look& l, Drawn& d) { sheet(l, d, Status::Failed, true); }},
        {"test video", [](const Look& l, Drawn& d) { ad(l, d, [](SimulatedAdService& a) { a.show("Continue"); }, false); }},
        {"test video with its ring",
         [](const Look& l, Drawn& d) { ad(l, d, [](SimulatedAdService& a) { a.show("Continue"); }, true); }},
        {"test interstitial", [](const Look& l, Drawn& d) { ad(l, d, [](SimulatedAdService& a) { a.showInterstitial(); }, true); }},
        {"test banners",
         [](const Look& l, Drawn& d) {
             ad(l, d,
                [](SimulatedAdService& a) {
                    // The placements are asked for together, so whatever is drawn for them is
                    // measured in one frame and their texts are checked against each other.
                    for (BannerPlacement b : {BannerPlacement::TopLeft, BannerPlacement::TopRightLarge,
                                              BannerPlacement::BottomLeftLarge, BannerPlacement::BottomRight})
                        a.showBanner(b);
                },
                false);
         }},
        {"smart banner", [](const Look& l, Drawn& d) { ad(l, d, [](SimulatedAdService& a) { a.showBanner(BannerPlacement::Smart); }, false); }},
    };
}

// The order matters: LargeTextIsHalfAsLargeAgain takes index 0 as the game's own look and index 2
// as large text alone.
constexpr Look kLooks[] = {{"game", false, false}, {"high_contrast", true, false}, {"large_text", false, true},
                           {"both", true, true}};

// A circle is stored by its bounding box, with w as the diameter. At x 10, y 10 and w 20 the
// centre is (20, 20) and r is 10: the point (27, 27) gives 49 + 49 = 98, within 100, while (28,
// 28) gives 128 and is outside. Other kinds count as their full rectangle, edges included.
bool covers(const DrawCmd& c, float x, float y) {
    if (c.kind == DrawCmd::Kind::Circle) {
        const float r = c.w / 2, dx = x - (c.x + r), dy = y - (c.y + r);
        return dx * dx + dy * dy <= r * r;
    }
    return x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
}

std::string caseName(const Overlay& o, const Look& l) {
    std::string s = std::string(o.name) + "_" + l.name;
    // The cast matters because isalnum is undefined for a negative char. "share sheet" in the
    // game's look becomes "share_sheet_game".
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

TEST(OverlayLook, EveryTextStandsOutFromWhatIsPaintedUnderItInEveryLook) {
    for (const Overlay& o : overlays())
        for (const Look& look : kLooks) {
            SCOPED_TRACE(caseName(o, look));
            Drawn d;
            o.draw(look, d);
            int texts = 0;
            for (std::size_t i = d.first; i < d.list.size(); ++i) {
                const DrawCmd& t = d.list[i];
                if (t.kind != DrawCmd::Kind::Text) continue;
                ++texts;
                const bool large = t.fontSize >= 38 || (t.bold && t.fontSize >= 30);
                // High contrast is asked first, so large text gets no relief there. In the other
                // looks a bold text of size 32 needs 3.0 and a regular one of the same size 4.5.
                const double need = look.highContrast ? 7.0 : large ? 3.0 : 4.5;
                // Starts above 21, the highest contrast ratio there is, so the first sample always
                // replaces it.
                double worst = 99;
                // Nine points spread over the text's box are sampled and the worst one counts,
                // since a text may lie across two differently coloured areas.
                for (float fy : {0.3f, 0.5f, 0.7f})
                    for (float fx : {0.2f, 0.5f, 0.8f}) {
                        const float x = t.x + t.w * fx, y = t.y + t.h * fy;
                        Color bg = Color::rgb(0x000000);
                        // Repaints the point in drawing order, from the game's first command up to
                        // the text itself. Starting at 0 lets the game show through a translucent
                        // layer; stopping at i leaves out what is painted later.
                        for (std::size_t j = 0; j < i; ++j)
                            if (d.list[j].kind != DrawCmd::Kind::Text && covers(d.list[j], x, y))
                                bg = test::blend(d.list[j].color, bg);
                        // The text's colour is blended first, so a translucent text is judged by
                        // the colour the player sees.
                        worst = std::min(worst, test::contrast(test::blend(t.color, bg), bg));
                    }
                EXPECT_GE(worst, need) << "\"" << t.text << "\"";
            }
            // Without this an overlay that drew no text would pass.
            EXPECT_GT(texts, 0) << "the overlay was drawn";
        }
}

TEST(OverlayLook, EveryTextFitsItsBoxOnTheStageAndNoneRunsIntoAnother) {
    // The estimated area of a text's letters, which may be smaller than its box. The pointer
    // refers into d.list, which must not grow while extents are kept.
    struct Extent {
        float x0, y0, x1, y1;
        const DrawCmd* cmd;
    };
    for (const Overlay& o : overlays())
        for (const Look& look : kLooks) {
            SCOPED_TRACE(caseName(o, look));
            Drawn d;
            o.draw(look, d);
            std::vector<Extent> shown;
            for (std::size_t i = d.first; i < d.list.size(); ++i) {
                const DrawCmd& c = d.list[i];
                if (c.kind != DrawCmd::Kind::Text) continue;
                const auto lines = test::wrappedLines(c);
                float wide = 0;
                for (const auto& l : lines) wide = std::max(wide, c.fontSize * textWidthEm(l, c.bold));
                const float tall = float(lines.size()) * c.fontSize * lineHeightEm(c.bold);
                EXPECT_LE(wide, c.w + 1) << "\"" << c.text << "\" is wider than its box";
                EXPECT_LE(tall, c.h + 4) << "\"" << c.text << "\" is taller than its box (" << lines.size() << " lines)";
                // The last line counts as 0.9 of the font size instead of a full line height. Two
                // lines at size 30 with a line height of 1.2 would give 36 + 27 = 63, not 72, so
                // the empty space below the letters is not taken for a collision.
                const float ink = float(lines.size() - 1) * c.fontSize * lineHeightEm(c.bold) + c.fontSize * 0.9f;
                const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
                // Text that is not left-aligned is measured as centred in its box.
                const float x0 = c.align == Align::Left ? c.x : cx - wide / 2;
                const Extent e{x0, cy - ink / 2, x0 + wide, cy + ink / 2, &c};
                EXPECT_TRUE(e.x0 >= 0 && e.x1 <= kRefWidth && e.y0 >= 0 && e.y1 <= kRefHeight)
                    << "\"" << c.text << "\" leaves the stage";
                // Two units of contact are forgiven on each axis. Against a text ending at x 200,
                // one starting at 199 passes and one starting at 197 collides if they also meet
                // vertically. Only earlier texts are in `shown`, so each pair is compared once.
                for (const Extent& s : shown)
                    EXPECT_FALSE(e.x0 < s.x1 - 2 && s.x0 < e.x1 - 2 && e.y0 < s.y1 - 2 && s.y0 < e.y1 - 2)
                        << "\"" << c.text << "\" runs into \"" << s.cmd->text << "\"";
                shown.push_back(e);
            }
            for (std::size_t a = 0; a < d.controls.size(); ++a) {
                const RefRect& r = d.controls[a];
                EXPECT_GE(r.w, 100);
                EXPECT_GE(r.h, 100);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kRefWidth && r.y + r.h <= kRefHeight);
                for (std::size_t b = 0; b < a; ++b) EXPECT_FALSE(r.overlaps(d.controls[b])) << "two controls share a spot";
            }
        }
}

// Large text sets every word of an overlay 1.5 times as large as the game's own size does
// (what is fitted to one line, a link or a banner's name, may shrink to fit, as it does there).
TEST(OverlayLook, LargeTextIsHalfAsLargeAgain) {
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.name);
        Drawn normal, large;
        o.draw(kLooks[0], normal);
        o.draw(kLooks[2], large);
        std::map<std::string, float> sizes;
        // Sizes are keyed by the words themselves. If the same words are drawn twice, the later
        // size is kept.
        for (std::size_t i = normal.first; i < normal.list.size(); ++i)
            if (normal.list[i].kind == DrawCmd::Kind::Text && !normal.list[i].oneLine)
                sizes[normal.list[i].text] = normal.list[i].fontSize;
        int compared = 0;
        for (std::size_t i = large.first; i < large.list.size(); ++i) {
            const DrawCmd& c = large.list[i];
            if (c.kind != DrawCmd::Kind::Text || c.oneLine) continue;
            auto it = sizes.find(c.text);
            // Words that appear only in large text have nothing to be compared with and are passed
            // over.
            if (it == sizes.end()) continue;
            ++compared;
            EXPECT_FLOAT_EQ(c.fontSize, it->second * 1.5f) << "\"" << c.text << "\"";
        }
        // Guards against a pass in which no text matched between the two looks.
        EXPECT_GT(compared, 0);
    }
}

// The share sheet's presses follow its layout: in large text its buttons are elsewhere.
TEST(OverlayLook, TheSheetsPressesFollowItsLayout) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "game size");
        std::vector<std::string> copies;
        ShareSheet s([&](const std::string& t) -> std::optional<bool> {
            copies.push_back(t);
            return true;
        });
        s.setLook({false, large});
        s.open(invitation());
        const ShareSheet::Layout& l = ShareSheet::layout(large);
        // The point comes from the layout table and not from the sheet, so a sheet that kept the
        // other size's hit areas would miss it.
        EXPECT_TRUE(s.handlePointer(l.copy.center()));
        EXPECT_EQ(copies.size(), 1u);
        EXPECT_TRUE(s.isOpen());
        s.handlePointer(l.close.center());
        EXPECT_FALSE(s.isOpen());
    }
    const ShareSheet::Layout &game = ShareSheet::layout(false), &large = ShareSheet::layout(true);
    // If both layouts were equal, the loop above would pass without showing that presses follow
    // the text size.
    EXPECT_NE(game.copy, large.copy);
    EXPECT_EQ(large.copySize, 45);
}

}  // namespace
}  // namespace nb::backend
