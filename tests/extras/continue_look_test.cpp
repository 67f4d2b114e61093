// The continue button looks the way it works: greyed with a loading line while its video is
// not ready, the mode's own colours once it is, on every fail panel that has one.
#include <gtest/gtest.h>

#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

Color drawn(const Engine& e, std::string_view name, DrawCmd::Kind kind) {
    for (const DrawCmd& c : e.drawList())
        if (c.source && c.source->name() == name && c.kind == kind) return c.color;
    ADD_FAILURE() << name << " is not drawn";
    return {};
}

void expectColour(Color c, std::uint32_t rgb) {
    EXPECT_NEAR(c.r, ((rgb >> 16) & 0xff) / 255.0f, 1e-5);
    EXPECT_NEAR(c.g, ((rgb >> 8) & 0xff) / 255.0f, 1e-5);
    EXPECT_NEAR(c.b, (rgb & 0xff) / 255.0f, 1e-5);
}

TEST(ContinueLook, GreyedWithALoadingLineUntilTheVideoIsReady) {
    for (std::string_view sceneName : {scene::Add, scene::DoubleIt, scene::Average}) {
        SCOPED_TRACE(sceneName);
        ModeGame g;
        g.dismissTutorials();
        g.h.store().setInt(key::Counter, 2);
        g.start(sceneName);
        g.h.engine().tap("Wrong");
        // From the first frame the panel shows, before any of its behaviours has started.
        for (int i = 0; i < 40 && !g.h.object("Failedpanel").activeInHierarchy(); ++i) g.h.frame();
        ASSERT_TRUE(g.h.object("Failedpanel").activeInHierarchy());
        const Engine& e = g.h.engine();
        expectColour(drawn(e, "RewardedAdsButton", DrawCmd::Kind::Rect), 0x4a5478);
        g.h.frame();
        EXPECT_FALSE(g.h.object("RewardedAdsButton").get<Button>()->interactable);
        expectColour(drawn(e, "RewardedAdsButton", DrawCmd::Kind::Rect), 0x4a5478);
        expectColour(drawn(e, "RewardedAdsButtonCaption", DrawCmd::Kind::Text), 0x9aa3c4);
        EXPECT_TRUE(g.h.object("continueLoading").activeInHierarchy());

        g.h.ads().notifyReady("Continue");
        g.h.frame();
        EXPECT_TRUE(g.h.object("RewardedAdsButton").get<Button>()->interactable);
        expectColour(drawn(e, "RewardedAdsButton", DrawCmd::Kind::Rect), 0x6fe3b5);
        expectColour(drawn(e, "RewardedAdsButtonCaption", DrawCmd::Kind::Text), 0x1d2440);
        EXPECT_FALSE(g.h.object("continueLoading").activeInHierarchy());
    }
}

TEST(ContinueLook, AVideoReadyBeforeThePanelOpensLooksReadyAtOnce) {
    ModeGame g;
    g.dismissTutorials();
    g.h.ads().setReady("Continue");
    g.h.store().setInt(key::Counter, 2);
    g.start(scene::Add);
    g.h.engine().tap("Wrong");
    g.h.run(0.35);
    expectColour(drawn(g.h.engine(), "RewardedAdsButton", DrawCmd::Kind::Rect), 0x6fe3b5);
    EXPECT_FALSE(g.h.object("continueLoading").activeInHierarchy());
}

}  // namespace
}  // namespace nb
