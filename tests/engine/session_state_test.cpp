// The player's options and the session notes: what the engine keeps across scene loads.
#include <cmath>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

class SessionState : public EngineTest {
protected:
    void SetUp() override {
        scene("s", [this](SceneBuilder& b) {
            GameObject& panel = b.object("panel");
            panel.setSize({720, 1280});
            panel.add<Image>();
            probeOn(b, journal, "P");
        });
        open("s");
        frame();
    }
    Image& panel() { return *harness().object("panel").get<Image>(); }
    const Services& ctx() { return probe("P").ctx(); }
};

TEST_F(SessionState, ReducedMotionStopsFadesAndShakesThatStartAfterIt) {
    const Vec3 rest = engine().mainCamera().localPosition();
    PlayerOptions reduced;
    reduced.reducedMotion = true;
    ctx().playerOptions.set(reduced);
    ctx().tweens.fade(panel(), 1, 0, 1.3f);
    EXPECT_FLOAT_EQ(panel().alpha(), 0) << "no fade: the end value at once";
    ctx().tweens.shake(engine().mainCamera(), ShakeParams{});
    frames(30);
    EXPECT_EQ(engine().mainCamera().localPosition(), rest) << "no shake";
    EXPECT_EQ(harness().events().take(), Lines{"shake"}) << "the shake was still asked for";

    ctx().playerOptions.set(PlayerOptions{});
    ctx().tweens.fade(panel(), 1, 0, 1.3f);
    EXPECT_FLOAT_EQ(panel().alpha(), 1) << "the default moves again";
    frames(39);
    EXPECT_NEAR(panel().alpha(), 0.5f, 0.01f);
}

TEST_F(SessionState, OptionsOutliveSceneLoadsAndTellTheHostOfChanges) {
    std::vector<bool> heard;
    engine().playerOptions().onChange = [&](const PlayerOptions& o) { heard.push_back(o.reducedMotion); };
    PlayerOptions reduced;
    reduced.reducedMotion = true;
    ctx().playerOptions.set(reduced);
    ctx().playerOptions.set(reduced);  // no change, nothing to tell
    engine().load("s");
    frame();
    frame();
    EXPECT_TRUE(ctx().playerOptions.get().reducedMotion) << "a new scene sees the same options";
    ctx().playerOptions.set(PlayerOptions{});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The sound option and the audio's mute are one switch, whichever side turns it.
TEST_F(SessionState, TheSoundOptionIsTheAudioSwitch) {
    harness().events().take();
    PlayerOptions quiet;
    quiet.sound = false;
    ctx().playerOptions.set(quiet);
    EXPECT_TRUE(ctx().audio.muted());
    EXPECT_EQ(harness().events().take(), Lines{"mute on"}) << "the host's audio was muted";
    ctx().audio.setMuted(false);  // the pause card's switch
    EXPECT_TRUE(ctx().playerOptions.get().sound);
    EXPECT_EQ(harness().events().take(), Lines{"mute off"});
    ctx().audio.setMuted(false);  // no change, nothing asked of the host
    EXPECT_EQ(harness().events().take(), Lines{});
}

TEST_F(SessionState, MoreTimeIsTheClockScaleTheTimersRead) {
    const struct {
        MoreTime m;
        float scale;
    } cases[] = {{MoreTime::Off, 1.0f}, {MoreTime::OneAndHalf, 1.5f}, {MoreTime::Double, 2.0f}};
    for (auto& c : cases) {
        PlayerOptions o;
        o.moreTime = c.m;
        ctx().playerOptions.set(o);
        EXPECT_EQ(ctx().allowance.clockScale(), c.scale);
    }
    PlayerOptions none;
    none.moreTime = MoreTime::NoLimit;
    ctx().playerOptions.set(none);
    EXPECT_TRUE(std::isinf(ctx().allowance.clockScale()));
}

TEST_F(SessionState, NotesOutliveSceneLoadsUntilForgottenAndAreNotProgress) {
    ctx().notes.note("levelDone", 7);
    ctx().notes.note("levelDone", 8);  // a later note of the same key replaces it
    ctx().notes.note("other", -2147483647 - 1);
    engine().load("s");
    frame();
    frame();
    EXPECT_EQ(ctx().notes.recall("levelDone"), std::optional<std::int32_t>(8));
    EXPECT_EQ(ctx().notes.recall("other"), std::optional<std::int32_t>(-2147483647 - 1));
    EXPECT_EQ(ctx().notes.recall("never"), std::nullopt);
    ctx().notes.forget("levelDone");
    ctx().notes.forget("never");  // forgetting what is not there is nothing
    EXPECT_EQ(ctx().notes.recall("levelDone"), std::nullopt);
    EXPECT_FALSE(harness().store().hasKey("levelDone")) << "notes never reach the store";
    ctx().prefs.deleteAll();
    EXPECT_TRUE(ctx().notes.recall("other").has_value()) << "the store's delete-all leaves notes be";
}

}  // namespace
}  // namespace nb::test
