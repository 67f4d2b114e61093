// The share button through the recording Android bridge: the calls in order with their
// exact strings, nothing before the frame of the click has ended, one request per click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/extras/socioshare.h"
#include "harness/harness.h"

namespace nb {
namespace {

// Counts the Android requests at two points inside a frame: its frame handler (after input)
// and a call it schedules with no delay (after the frame handlers).
class FrameProbe final : public Behaviour {
public:
    EventLog* events = nullptr;
    std::vector<int> inUpdate, inScheduled;
    FrameProbe() { expose("Scheduled", [this] { inScheduled.push_back(android()); }); }
    std::string_view className() const override { return "FrameProbe"; }
    void update() override {
        inUpdate.push_back(android());
        ctx().scheduler.invoke(*this, "Scheduled", 0);
    }
    int android() const {
        int n = 0;
        for (auto& l : events->lines()) n += l.rfind("android ", 0) == 0;
        return n;
    }
};

struct ShareRig {
    ShareRig() : h(scenes()) {
        h.load("Share");
        h.object("FrameProbe").get<FrameProbe>()->events = &h.events();
        h.frame();
        h.events().take();
    }
    static SceneRegistry scenes() {
        SceneRegistry r;
        r.add("Share", [](SceneBuilder& b) {
            auto& share = b.object("socioshare").add<socioshare>();
            GameObject& button = b.object("OnAndroidTextSharingClick");
            bindClick(button.add<Button>(), share, "OnAndroidTextSharingClick");
            b.object("FrameProbe").add<FrameProbe>();
        });
        return r;
    }
    FrameProbe& probe() { return *h.object("FrameProbe").get<FrameProbe>(); }
    Harness h;
};

// One share request as the bridge records it, for the harness's store link: the subject with
// its trailing space and line feed, the title, and the link alone as the text.
std::vector<std::string> request() {
    const std::string subject =
        quoted("Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n");
    return {
        "android new android.content.Intent",
        "android field android.content.Intent ACTION_SEND",
        "android call setAction \"android.intent.action.SEND\"",
        "android call setType \"text/plain\"",
        "android field android.content.Intent EXTRA_SUBJECT",
        "android call putExtra \"android.intent.extra.SUBJECT\" " + subject,
        "android field android.content.Intent EXTRA_TITLE",
        "android call putExtra \"android.intent.extra.TITLE\" \"TITLE\"",
        "android field android.content.Intent EXTRA_TEXT",
        "android call putExtra \"android.intent.extra.TEXT\" \"https://example.org/numblaze\"",
        "android activity",
        "android static android.content.Intent createChooser \"Share Via\"",
        "android call startActivity",
    };
}

TEST(Share, AClickSendsOneRequestAtTheEndOfItsFrame) {
    ShareRig r;
    r.h.engine().click("OnAndroidTextSharingClick");
    EXPECT_TRUE(r.h.events().lines().empty());
    r.h.frame();
    // Within the frame of the click nothing had gone out yet, neither after the frame
    // handlers nor after the scheduled calls.
    EXPECT_EQ(r.probe().inUpdate.back(), 0);
    EXPECT_EQ(r.probe().inScheduled.back(), 0);
    EXPECT_EQ(r.h.events().take(), request());
    r.h.run(2);
    EXPECT_TRUE(r.h.events().lines().empty()) << "nothing is repeated or cached";
}

TEST(Share, EveryClickMakesItsOwnRequest) {
    ShareRig r;
    // Two clicks in one frame: two routines, two choosers.
    r.h.engine().click("OnAndroidTextSharingClick");
    r.h.engine().click("OnAndroidTextSharingClick");
    r.h.frame();
    auto twice = request();
    const auto once = request();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(r.h.events().take(), twice);
    // And one in each of two frames.
    r.h.engine().click("OnAndroidTextSharingClick");
    r.h.frame();
    r.h.engine().click("OnAndroidTextSharingClick");
    r.h.frame();
    EXPECT_EQ(r.h.events().take(), twice);
}

TEST(Share, TheWaitIsForTheFrameNotForGameTime) {
    ShareRig r;
    r.h.engine().setTimeScale(0);
    r.h.engine().click("OnAndroidTextSharingClick");
    r.h.frame();
    EXPECT_EQ(r.h.events().take(), request());
}

TEST(Share, TheLinkComesFromTheSettings) {
    HarnessOptions o;
    o.config.storeLink = "market://details?id=org.example.other";
    Harness h(ShareRig::scenes(), o);
    h.load("Share");
    h.object("FrameProbe").get<FrameProbe>()->events = &h.events();
    h.engine().click("OnAndroidTextSharingClick");
    h.frame();
    const auto lines = h.events().take();
    ASSERT_EQ(lines.size(), request().size());
    EXPECT_EQ(lines[9], "android call putExtra \"android.intent.extra.TEXT\" "
                        "\"market://details?id=org.example.other\"");
}

}  // namespace
}  // namespace nb
