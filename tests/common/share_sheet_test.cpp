// The share sheet's state, whatever it looks like: the copy button hands the invitation and
// link to the backend's clipboard and waits for its answer, a tap beside the sheet closes it,
// and the keyboard first shows its ring before it moves or presses anything.
#include <gtest/gtest.h>

#include <vector>

#include "backends/common/share_sheet.h"

namespace nb::backend {
namespace {

using Status = ShareSheetModel::Status;
using Control = ShareSheetModel::Control;
using Key = ShareSheetModel::Key;

const ShareSheetLayout kLayout{{40, 640, 640, 560}, {80, 980, 560, 96}, {560, 660, 100, 72}};

ShareRequest request() {
    ShareRequest r;
    r.chooserTitle = "Share Via";
    r.subject = "Play this \n";
    r.text = "https://x.org";
    return r;
}

struct Sheet {
    Sheet() : model(kLayout, [this](const std::string& t) { copies.push_back(t); }) {}
    std::vector<std::string> copies;  // texts the clipboard was asked to take
    ShareSheetModel model;
};

TEST(ShareSheetModel, CopyWaitsForTheClipboardsAnswer) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "taken" : "refused");
        Sheet s;
        s.model.open(request());
        EXPECT_EQ(s.model.status(), Status::Idle);
        EXPECT_TRUE(s.model.handlePointer(kLayout.copy.center()));
        ASSERT_EQ(s.copies, std::vector<std::string>{"Play this \nhttps://x.org"});
        EXPECT_EQ(s.model.status(), Status::Copying);
        s.model.copyFinished(ok);
        EXPECT_EQ(s.model.status(), ok ? Status::Copied : Status::Failed);
        EXPECT_EQ(s.model.copies(), ok ? 1 : 0);
        s.model.copyFinished(!ok);  // a second answer to one copy changes nothing
        EXPECT_EQ(s.model.status(), ok ? Status::Copied : Status::Failed);
        EXPECT_TRUE(s.model.isOpen()) << "copying leaves the sheet open";
    }
}

TEST(ShareSheetModel, AnAnswerAfterClosingIsDropped) {
    Sheet s;
    s.model.open(request());
    s.model.press(Control::Copy);
    s.model.close();
    s.model.copyFinished(true);
    EXPECT_EQ(s.model.status(), Status::Idle);
    EXPECT_EQ(s.model.copies(), 0);
    s.model.open(request());
    EXPECT_EQ(s.model.status(), Status::Idle) << "a new opening starts afresh";
}

TEST(ShareSheetModel, EveryTapIsTakenAndOnlyOneBesideTheSheetOrOnCloseClosesIt) {
    struct Case {
        const char* name;
        Vec2 at;
        bool closes;
    };
    const Case cases[] = {
        {"on the sheet, on no control", {kLayout.sheet.x + 30, kLayout.sheet.y + 300}, false},
        {"on the close control", kLayout.close.center(), true},
        {"above the sheet", {360, 200}, true},
        {"below the sheet", {360, 1260}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        EXPECT_FALSE(s.model.handlePointer(c.at)) << "a closed sheet takes nothing";
        s.model.open(request());
        EXPECT_TRUE(s.model.handlePointer(c.at));
        EXPECT_EQ(s.model.isOpen(), !c.closes);
        EXPECT_TRUE(s.copies.empty());
    }
}

TEST(ShareSheetModel, KeysShowTheRingFirstThenMoveAndPress) {
    Sheet s;
    EXPECT_FALSE(s.model.handleKey(Key::Press)) << "a closed sheet takes no key";
    s.model.open(request());
    EXPECT_FALSE(s.model.ringShown());
    EXPECT_TRUE(s.model.handleKey(Key::Press));  // shows the ring, presses nothing
    EXPECT_TRUE(s.model.ringShown());
    EXPECT_TRUE(s.copies.empty());
    s.model.handleKey(Key::Press);
    EXPECT_EQ(s.copies.size(), 1u);
    s.model.handleKey(Key::Move);
    EXPECT_EQ(s.model.focus(), Control::Close);
    s.model.handleKey(Key::Move);
    EXPECT_EQ(s.model.focus(), Control::Copy) << "two controls: moving wraps";
    // A tap hides the ring; the next move only shows it again, where the focus is.
    s.model.handlePointer({kLayout.sheet.x + 30, kLayout.sheet.y + 300});
    EXPECT_FALSE(s.model.ringShown());
    s.model.handleKey(Key::Move);
    EXPECT_EQ(s.model.focus(), Control::Copy);
    s.model.handleKey(Key::Move);
    s.model.handleKey(Key::Press);
    EXPECT_FALSE(s.model.isOpen());
    s.model.open(request(), true);
    EXPECT_TRUE(s.model.ringShown()) << "opened from a key, the ring is there at once";
    EXPECT_EQ(s.model.focus(), Control::Copy);
    s.model.handleKey(Key::Escape);
    EXPECT_FALSE(s.model.isOpen());
    EXPECT_FALSE(s.model.ringShown());
}

}  // namespace
}  // namespace nb::backend
