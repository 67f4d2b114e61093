// The share sheet every backend shows: the copy button hands the invitation and link to the
// backend's clipboard and waits for its answer (or takes it at once), a tap beside the sheet
// closes it, the keyboard first shows its ring before it moves or presses anything, and what
// it draws says all of that to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "backends/common/share_sheet.h"
#include "engine/text_fit.h"

namespace nb::backend {
namespace {

using Status = ShareSheet::Status;
using Control = ShareSheet::Control;
using Key = ShareSheet::Key;

// The subject ends in a space and a line break, as the game's own does, so the tests can tell the
// copied text, which keeps them, from the drawn text, which drops them.
ShareRequest request() {
    ShareRequest r;
    r.chooserTitle = "Share Via";
    r.subject = "Play this \n";
    r.text = "https://x.org";
    return r;
}

// A sheet whose clipboard answers later, as a browser's does, or at once with `answer`.
struct Sheet {
    // The clipboard callback holds `this`, so a Sheet must stay where it was built and not be
    // copied or moved. `copies` is declared before `sheet`, so it exists before the callback can
    // run and outlives it.
    explicit Sheet(std::optional<bool> answer = std::nullopt)
        : sheet([this, answer](const std::string& t) {
              copies.push_back(t);
              return answer;
          }) {}
    std::vector<std::string> copies;  // texts the clipboard was asked to take
    ShareSheet sheet;
};

// Matches the whole text, not a part of it, and returns the first match or null. The pointer
// refers into the list, so it is good only while that list lives and does not grow.
const DrawCmd* text(const DrawList& l, std::string_view s) {
    auto it = std::find_if(l.begin(), l.end(), [&](const DrawCmd& c) { return c.kind == DrawCmd::Kind::Text && c.text == s; });
    return it == l.end() ? nullptr : &*it;
}

// The colour of the topmost rectangle filling the middle of `r`.
std::optional<Color> fillAt(const DrawList& l, const RefRect& r) {
    const Vec2 c = r.center();
    // Walks backwards because later commands are painted on top. The width test skips rectangles
    // narrower than `r`, such as a decoration crossing its middle, and allows one unit for
    // rounding.
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (it->kind == DrawCmd::Kind::Rect && RefRect{it->x, it->y, it->w, it->h}.contains(c) && it->w >= r.w - 1)
            return it->color;
    return std::nullopt;
}

// Exact comparison is enough here, since the colours compared are expected to be the very same
// values and not results of blending.
bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The default Sheet gives no answer from its callback, so the status stays at Copying until
// copyFinished brings one.
TEST(ShareSheet, CopyWaitsForTheClipboardsAnswer) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "taken" : "refused");
        Sheet s;
        s.sheet.open(request());
        EXPECT_EQ(s.sheet.status(), Status::Idle);
        EXPECT_TRUE(s.sheet.handlePointer(ShareSheet::kCopy.center()));
        // Exactly one request is made, holding subject and link joined by ShareRequest::combined.
        ASSERT_EQ(s.copies, std::vector<std::string>{"Play this \nhttps://x.org"});
        EXPECT_EQ(s.sheet.status(), Status::Copying);
        s.sheet.copyFinished(ok);
        EXPECT_EQ(s.sheet.status(), ok ? Status::Copied : Status::Failed);
        // Counts copies the clipboard accepted, not presses of the button.
        EXPECT_EQ(s.sheet.copies(), ok ? 1 : 0);
        // The opposite answer is sent on purpose. It is ignored because the sheet is no longer at
        // Copying, so neither the status nor the count may move.
        s.sheet.copyFinished(!ok);  // a second answer to one copy changes nothing
        EXPECT_EQ(s.sheet.status(), ok ? Status::Copied : Status::Failed);
        EXPECT_TRUE(s.sheet.isOpen()) << "copying leaves the sheet open";
    }
}

// The callback's value settles the status inside press itself, and no copyFinished call is needed.
TEST(ShareSheet, AClipboardThatAnswersAtOnceIsTakenAtItsWord) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "taken" : "refused");
        Sheet s(ok);
        s.sheet.open(request());
        s.sheet.press(Control::Copy);
        EXPECT_EQ(s.copies.size(), 1u);
        EXPECT_EQ(s.sheet.status(), ok ? Status::Copied : Status::Failed);
        EXPECT_EQ(s.sheet.copies(), ok ? 1 : 0);
        EXPECT_EQ(s.sheet.statusText(), ok ? ShareSheet::kCopied : ShareSheet::kCopyFailed);
    }
}

// A browser may answer after the player has closed the sheet. The late answer must neither count
// as a copy nor show its message on the next opening.
TEST(ShareSheet, AnAnswerAfterClosingIsDropped) {
    Sheet s;
    s.sheet.open(request());
    s.sheet.press(Control::Copy);
    s.sheet.close();
    s.sheet.copyFinished(true);
    EXPECT_EQ(s.sheet.status(), Status::Idle);
    EXPECT_EQ(s.sheet.copies(), 0);
    s.sheet.open(request());
    EXPECT_EQ(s.sheet.status(), Status::Idle) << "a new opening starts afresh";
}

TEST(ShareSheet, EveryTapIsTakenAndOnlyOneBesideTheSheetOrOnCloseClosesIt) {
    struct Case {
        const char* name;
        Vec2 at;
        bool closes;
    };
    const RefRect& sheet = ShareSheet::kSheet;
    const Case cases[] = {
        {"on the sheet, on no control", {sheet.x + 30, sheet.y + 300}, false},
        {"on the close control", ShareSheet::kClose.center(), true},
        {"above the sheet", {360, 200}, true},
        {"below the sheet", {360, 1260}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        // The return value says whether the tap was used. False from a closed sheet lets the
        // caller pass the tap on to the game.
        EXPECT_FALSE(s.sheet.handlePointer(c.at)) << "a closed sheet takes nothing";
        s.sheet.open(request());
        // True even when the tap closes the sheet, so the same tap does not also press something
        // in the game behind it.
        EXPECT_TRUE(s.sheet.handlePointer(c.at));
        EXPECT_EQ(s.sheet.isOpen(), !c.closes);
        EXPECT_TRUE(s.copies.empty());
    }
}

TEST(ShareSheet, KeysShowTheRingFirstThenMoveAndPress) {
    Sheet s;
    EXPECT_FALSE(s.sheet.handleKey(Key::Press)) << "a closed sheet takes no key";
    s.sheet.open(request());
    EXPECT_FALSE(s.sheet.ringShown());
    EXPECT_TRUE(s.sheet.handleKey(Key::Press));  // shows the ring, presses nothing
    EXPECT_TRUE(s.sheet.ringShown());
    EXPECT_TRUE(s.copies.empty());
    // The same key as before, but the ring is now visible, so this time it acts.
    s.sheet.handleKey(Key::Press);
    EXPECT_EQ(s.copies.size(), 1u);
    // This clipboard never answers, so the copy is still waiting. Focus can move all the same.
    s.sheet.handleKey(Key::Move);
    EXPECT_EQ(s.sheet.focus(), Control::Close);
    s.sheet.handleKey(Key::Move);
    EXPECT_EQ(s.sheet.focus(), Control::Copy) << "two controls: moving wraps";
    // A tap hides the ring; the next move only shows it again, where the focus is.
    s.sheet.handlePointer({ShareSheet::kSheet.x + 30, ShareSheet::kSheet.y + 300});
    EXPECT_FALSE(s.sheet.ringShown());
    // If this key also moved the focus, the player would jump from a place they could not see.
    s.sheet.handleKey(Key::Move);
    EXPECT_EQ(s.sheet.focus(), Control::Copy);
    s.sheet.handleKey(Key::Move);
    // The move before it put the focus on Close, so Press closes the sheet and makes no further
    // copy.
    s.sheet.handleKey(Key::Press);
    EXPECT_FALSE(s.sheet.isOpen());
    s.sheet.open(request(), true);
    EXPECT_TRUE(s.sheet.ringShown()) << "opened from a key, the ring is there at once";
    // Focus was on Close when the sheet last closed, so this shows that opening puts it back on
    // Copy.
    EXPECT_EQ(s.sheet.focus(), Control::Copy);
    // Escape closes whatever has the focus, and the ring goes with the sheet.
    s.sheet.handleKey(Key::Escape);
    EXPECT_FALSE(s.sheet.isOpen());
    EXPECT_FALSE(s.sheet.ringShown());
}

TEST(ShareSheetLook, DimsTheWholeStageAndShowsWhatWillBeShared) {
    Sheet s;
    DrawList l;
    s.sheet.append(l);
    EXPECT_TRUE(l.empty()) << "a closed sheet draws nothing";
    s.sheet.open(request());
    s.sheet.append(l);
    ASSERT_FALSE(l.empty());
    // The first command dims the game behind, all of it.
    EXPECT_EQ(l.front().x, 0);
    EXPECT_EQ(l.front().y, 0);
    EXPECT_EQ(l.front().w, kRefWidth);
    EXPECT_EQ(l.front().h, kRefHeight);
    // An alpha below 1 keeps the game visible through the dimming.
    EXPECT_LT(l.front().color.a, 1);
    EXPECT_TRUE(text(l, "Share Via"));
    EXPECT_TRUE(text(l, "Play this")) << "the invitation, without its trailing space and line break";
    EXPECT_TRUE(text(l, "https://x.org"));
    const DrawCmd* copy = text(l, "Copy invitation and link");
    const DrawCmd* close = text(l, "Close");
    ASSERT_TRUE(copy && close);
    // Only the vertical centres are compared, so a label may have a narrower box than its button
    // and still pass.
    EXPECT_EQ((RefRect{copy->x, copy->y, copy->w, copy->h}.center().y), ShareSheet::kCopy.center().y);
    EXPECT_EQ((RefRect{close->x, close->y, close->w, close->h}.center().y), ShareSheet::kClose.center().y);
    // Every part of the sheet lies on the stage, clear of the banner band at the bottom.
    for (std::size_t i = 1; i < l.size(); ++i) {
        // The loop starts at 1 because command 0 is the dimming layer, which covers the whole
        // stage and would break the limit at the bottom.
        EXPECT_GE(l[i].x, 0) << i;
        EXPECT_LE(l[i].x + l[i].w, kRefWidth) << i;
        EXPECT_LE(l[i].y + l[i].h, 1180) << i;
    }
    ShareRequest bare = request();
    bare.chooserTitle.clear();
    // The sheet is still open here. Opening it again replaces the request it shows.
    s.sheet.open(bare);
    DrawList untitled;
    s.sheet.append(untitled);
    EXPECT_TRUE(text(untitled, "Share")) << "a request without a chooser title still has a heading";
}

// Draws one sheet in four states, each into its own list, so that pointers and colours from an
// earlier state can still be compared with later ones.
TEST(ShareSheetLook, TheCopyButtonAndTheLineUnderItFollowTheClipboard) {
    Sheet s;
    s.sheet.open(request());
    DrawList idle;
    s.sheet.append(idle);
    s.sheet.press(Control::Copy);
    DrawList copying;
    s.sheet.append(copying);
    // Both fills are taken at the button's middle and must exist before they are compared, since
    // fillAt returns nothing when no wide rectangle lies there.
    const std::optional<Color> idleFill = fillAt(idle, ShareSheet::kCopy), busyFill = fillAt(copying, ShareSheet::kCopy);
    ASSERT_TRUE(idleFill && busyFill);
    EXPECT_FALSE(same(*idleFill, *busyFill)) << "the button shows it is waiting for the clipboard";
    EXPECT_FALSE(text(copying, ShareSheet::kCopied));
    EXPECT_FALSE(text(copying, ShareSheet::kCopyFailed));

    s.sheet.copyFinished(true);
    DrawList copied;
    s.sheet.append(copied);
    // Once answered, the button looks ready again, so the player can see that another copy is
    // possible.
    EXPECT_TRUE(same(*fillAt(copied, ShareSheet::kCopy), *idleFill));
    const DrawCmd* yes = text(copied, ShareSheet::kCopied);
    ASSERT_TRUE(yes);
    EXPECT_GE(yes->y, ShareSheet::kCopy.y + ShareSheet::kCopy.h) << "under the button";
    EXPECT_LE(yes->y + yes->h, ShareSheet::kClose.y) << "above the close button";

    // A second copy in the same opening. Its failure must replace the earlier success message and
    // not appear beside it.
    s.sheet.press(Control::Copy);
    s.sheet.copyFinished(false);
    DrawList refused;
    s.sheet.append(refused);
    const DrawCmd* no = text(refused, ShareSheet::kCopyFailed);
    ASSERT_TRUE(no);
    EXPECT_FALSE(text(refused, ShareSheet::kCopied));
    // `yes` points into the list `copied`, which is still unchanged, so the two colours can be
    // compared.
    EXPECT_FALSE(same(no->color, yes->color)) << "success and failure read differently";
}

TEST(ShareSheetLook, TheLinkBreaksOnlyWhereAnAddressBreaks) {
    Sheet s;
    ShareRequest r = request();
    r.text = "https://play.google.com/store/apps/details?id=com.numblaze.game";
    s.sheet.open(r);
    DrawList l;
    s.sheet.append(l);
    std::vector<const DrawCmd*> lines;
    // Picks out the link's pieces by finding each drawn text inside the link. Texts of four
    // characters or fewer are left out, because a short word could occur in the link by chance.
    for (const DrawCmd& c : l)
        if (c.kind == DrawCmd::Kind::Text && r.text.find(c.text) != std::string::npos && c.text.size() > 4)
            lines.push_back(&c);
    ASSERT_EQ(lines.size(), 2u) << "two lines";
    // Joining the pieces shows that nothing was dropped, repeated or hyphenated, so a link typed
    // from the screen still works.
    EXPECT_EQ(lines[0]->text + lines[1]->text, r.text) << "the whole link, in order";
    // The break comes after the separator, so the separator ends the first line and does not begin
    // the second.
    const char last = lines[0]->text.back();
    EXPECT_TRUE(last == '/' || last == '.' || last == '?' || last == '=' || last == '&') << lines[0]->text;
    for (const DrawCmd* c : lines) {
        EXPECT_TRUE(c->oneLine) << "the painter must not break it again";
        // Since the painter will not wrap a oneLine text, each piece has to fit its box at the
        // size the sheet chose.
        EXPECT_LE(c->fontSize * textWidthEm(c->text, c->bold), c->w) << c->text;
    }
}

TEST(ShareSheetLook, CopiedHasRoomBetweenTheTwoButtonsAndTheirRings) {
    // Answers at once with success, so a single press brings up the Copied line.
    Sheet s(true);
    s.sheet.open(request());
    s.sheet.press(Control::Copy);
    DrawList l;
    s.sheet.append(l);
    const DrawCmd* yes = text(l, ShareSheet::kCopied);
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->oneLine);
    // The width is measured for one line because the text must not wrap into the space kept for
    // the rings.
    EXPECT_LE(yes->fontSize * textWidthEm(yes->text, yes->bold), yes->w);
    // A focus ring reaches 12 units outside a control; the line keeps clear of both rings.
    EXPECT_GE(yes->y, ShareSheet::kCopy.y + ShareSheet::kCopy.h + 12);
    EXPECT_LE(yes->y + yes->h, ShareSheet::kClose.y - 12);
}

TEST(LinkLines, BreakAfterSeparatorsAndOnlyInsideAPartTooLongForALine) {
    struct Case {
        const char* link;
        float width;
        // Left empty where the exact breaks are not fixed. That case only has to give more than
        // one line.
        std::vector<std::string> lines;
    } cases[] = {
        {"https://x.org", 500, {"https://x.org"}},
        {"https://example.org/a/b", 160, {"https://", "example.org/", "a/b"}},  // "example.org/" is 146 wide
        {"abcdefghij", 5 * 0.6f * 22, {}},  // one part wider than a line: broken where it runs out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const auto lines = linkLines(c.link, c.width, 22);
        std::string joined;
        for (const auto& l : lines) {
            joined += l;
            // The small allowance absorbs float rounding when a line fills the width exactly.
            EXPECT_LE(textWidthEm(l, false) * 22, c.width + 1e-3f) << l;
        }
        // Holds in every case, including a word broken by force: no character is lost or added.
        EXPECT_EQ(joined, c.link);
        if (!c.lines.empty()) EXPECT_EQ(lines, c.lines);
        else EXPECT_GT(lines.size(), 1u);
    }
}

TEST(ShareSheetLook, TheRingGoesAroundTheFocusedControlOnly) {
    struct Case {
        const char* name;
        // Moves made after the key that shows the ring: 0 stays on Copy, 1 goes to Close.
        int moves;
        RefRect around;
    };
    for (const Case& c : {Case{"copy", 0, ShareSheet::kCopy}, Case{"close", 1, ShareSheet::kClose}}) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.sheet.open(request());
        DrawList plain;
        s.sheet.append(plain);
        s.sheet.handleKey(Key::Move);  // shows the ring on the copy button
        for (int i = 0; i < c.moves; ++i) s.sheet.handleKey(Key::Move);
        DrawList ringed;
        s.sheet.append(ringed);
        // The list without a ring serves as the baseline. Since the ring is appended after
        // everything else, whatever lies beyond the baseline's size is the ring.
        ASSERT_GT(ringed.size(), plain.size());
        // The ring is drawn last, just outside the control and nowhere else.
        for (std::size_t i = plain.size(); i < ringed.size(); ++i) {
            const DrawCmd& d = ringed[i];
            EXPECT_TRUE(same(d.color, Color::rgb(0xfdfbf5))) << i;
            // The ring reaches 12 units outside the control, and 13 leaves one unit for rounding.
            // A ring around the other button would fall outside these limits.
            EXPECT_GE(d.x, c.around.x - 13) << i;
            EXPECT_LE(d.x + d.w, c.around.x + c.around.w + 13) << i;
            EXPECT_GE(d.y, c.around.y - 13) << i;
            EXPECT_LE(d.y + d.h, c.around.y + c.around.h + 13) << i;
        }
    }
}

}  // namespace
}  // namespace nb::backend
