// The game's own buttons keep one corner of every scene: the speaker at the same place in each,
// beside the pause button where there is one, and no other input of the scene near them.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/common/keyboard.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

const SceneRegistry& scenes() { return testing::gameScenes(); }

TEST(Corner, TheSpeakerHasOnePlaceInEverySceneAndNothingElseIsThere) {
    for (const std::string& name : scenes().names()) {
        SCOPED_TRACE(name);
        Harness h(scenes());
        h.store().setInt("tutorial", 1);
        for (const PlayMode& m : kPlayModes)
            if (!m.tutorialKey.empty()) h.store().setInt(m.tutorialKey, 1);
        h.load(name);
        h.run(1.5);
        const GameObject& speaker = h.object("soundButton");
        const backend::RefRect at = backend::referenceRect(h.engine(), speaker);
        EXPECT_FLOAT_EQ(at.center().x, style::kSpeakerX);
        EXPECT_FLOAT_EQ(at.center().y, style::kCornerY);
        EXPECT_FLOAT_EQ(at.w, style::kCornerButton);
        EXPECT_EQ(h.engine().hitTest(at.center()), &speaker) << "reachable, not covered";
        if (GameObject* pause = h.find("pauseButton")) {
            const backend::RefRect p = backend::referenceRect(h.engine(), *pause);
            EXPECT_FLOAT_EQ(p.center().x, style::kPauseX) << "the pause button beside it";
            EXPECT_FLOAT_EQ(p.center().y, style::kCornerY);
        }
        // No other input of the scene within 8 units of the corner.
        const backend::RefRect corner{style::kCornerLeft, style::kCornerY - style::kCornerButton / 2 - 8,
                                      kRefWidth - style::kCornerLeft, style::kCornerButton + 16};
        for (GameObject* o : h.engine().sceneObjects()) {
            if (!o->activeInHierarchy() || o == &speaker || o->name() == "pauseButton") continue;
            if (!o->get<Button>() && !o->get<TapTarget>()) continue;
            const backend::RefRect r = backend::referenceRect(h.engine(), *o);
            if (r.w >= kRefWidth && r.h >= kRefHeight) continue;  // a full-screen shade (hidden here)
            EXPECT_FALSE(r.overlaps(corner)) << o->name() << " lies in the corner";
        }
    }
}

TEST(Corner, TheSpeakerSwitchesTheSoundOptionAndShowsIt) {
    Harness h(scenes());
    h.load(scene::MainMenu);
    h.frame();
    EXPECT_EQ(h.object("soundIcon").get<Image>()->sprite, "speaker");
    h.engine().click("soundButton");
    h.frame();
    EXPECT_FALSE(h.engine().playerOptions().get().sound);
    EXPECT_TRUE(h.engine().services().audio.muted());
    EXPECT_EQ(h.object("soundIcon").get<Image>()->sprite, "speaker-off");
    h.events().take();
    // Another switch (a key, the pause card, the Options screen) changes it: the icon follows.
    PlayerOptions o = h.engine().playerOptions().get();
    o.sound = true;
    h.engine().playerOptions().set(o);
    h.frame();
    EXPECT_EQ(h.object("soundIcon").get<Image>()->sprite, "speaker");
    h.engine().click("soundButton");
    h.engine().click("soundButton");
    h.frame();
    EXPECT_TRUE(h.engine().playerOptions().get().sound);
    const auto events = h.events().take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "sound soundOnSound"), 1)
        << "turned back on, it says so with a tap";
}

}  // namespace
}  // namespace nb
