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

// The memory history stays bounded: past its bound the oldest finished records fold into the
// summary, a play under way stays whole, and the open play is still found and finished.
TEST(MemoryHistoryBound, OldestFinishedRecordsFoldIntoTheSummary) {
    nb::MemoryHistory history(8);
    nb::PlayRecord open;
    open.mode = "Add";
    open.startedAt = "2026-12-24 08:00:00";
    open.add(nb::Outcome::Right, 500);
    const std::string openId = history.keep(open);
    for (int i = 1; i <= 10; ++i) {
        nb::PlayRecord r;
        r.mode = "Add";
        r.startedAt = "2026-12-24 09:00:0" + std::to_string(i % 10);
        r.score = i;
        r.add(i % 2 ? nb::Outcome::Right : nb::Outcome::Wrong, 100 * i);
        r.finished = true;
        history.keep(r);
    }
    // Eleven kept, over the fold line of 8 + 2: the three oldest finished went.
    const std::vector<nb::PlayRecord> kept = history.records();
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(kept[0].id, openId);
    EXPECT_EQ(kept[1].score, 4);
    const nb::HistorySummary folded = history.summary();
    ASSERT_EQ(folded.folded.count("run Add"), 1u);
    const nb::FoldedPlays& f = folded.folded.at("run Add");
    EXPECT_EQ(f.plays, 3);
    EXPECT_EQ(f.right, 2);  // scores 1 and 3
    EXPECT_EQ(f.wrong, 1);
    EXPECT_EQ(f.bestScore, 3);
    EXPECT_EQ(f.timeBins[1] + f.timeBins[2] + f.timeBins[3], 3);

    std::optional<nb::PlayRecord> goesOn = history.unfinished(nb::PlayKind::Run, "Add");
    ASSERT_TRUE(goesOn);
    EXPECT_EQ(goesOn->id, openId);
    goesOn->finished = true;
    EXPECT_EQ(history.keep(*goesOn), openId);
    EXPECT_FALSE(history.unfinished(nb::PlayKind::Run, "Add"));
    EXPECT_TRUE(history.records()[0].finished);
    EXPECT_EQ(history.records().size(), 8u);
}
