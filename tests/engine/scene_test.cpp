// Scene loads at the end of the frame, and components removed in the middle of one.
#include <algorithm>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Runs small scenes of logging probes and compares the journal they fill with the expected order
// of events. The first group requests a scene load from inside a handler: the frame finishes on
// the old scene, end-of-frame waits run, the old behaviours are destroyed with their pending work,
// and then the new scene is built and woken. The second group removes components in mid-frame and
// checks that handlers, scheduled work, clicks and fades tied to them stop. Tests register scenes
// before opening them, and the journal keeps growing until take() empties it, so positions and
// counts cover the time since the last take().
class SceneLoad : public EngineTest {
protected:
    // Index of the first journal line equal to `line`, or -1.
    int at(const std::string& line) const {
        auto& l = journal.lines();
        // The -1 for a missing line lies below every real index, so EXPECT_GT(at("N.start"),
        // at("N.awake")) also fails when the start was not logged.
        auto it = std::find(l.begin(), l.end(), line);
        return it == l.end() ? -1 : int(it - l.begin());
    }
};

TEST_F(SceneLoad, RequestedDuringAFrameTakesEffectAtItsEnd) {
    std::string sceneSeenByB;
    // -1 tells "did not run" apart from 0, the getInt default, which would mean the new scene was
    // built before the key was written.
    int keySeenByBuilder = -1, keySeenByAwake = -1;
    scene("one", [&](SceneBuilder& b) {
        Probe& a = probeOn(b, journal, "A");
        a.onUpdate = [](Probe& p) {
            p.ctx().scenes.load("two");
            // Written after the request, in the same handler: the new scene sees it.
            p.ctx().prefs.setInt("k", 7);
        };
        // B was created after A, so its update runs once the load has been requested. It records
        // the name the engine reports at that point.
        probeOn(b, journal, "B").onUpdate = [&](Probe&) { sceneSeenByB = engine().sceneName(); };
    });
    scene("two", [&](SceneBuilder& b) {
        keySeenByBuilder = b.services().prefs.getInt("k", 0);
        probeOn(b, journal, "N").onAwake = [&](Probe& p) {
            keySeenByAwake = p.ctx().prefs.getInt("k", 0);
        };
    });
    open("one");
    frame();
    EXPECT_EQ(sceneSeenByB, "one") << "the rest of the frame still runs the old scene";
    EXPECT_EQ(engine().sceneName(), "two");
    EXPECT_FALSE(engine().pendingLoad());
    EXPECT_EQ(keySeenByBuilder, 7);
    EXPECT_EQ(keySeenByAwake, 7);
    EXPECT_LT(at("B.update"), at("A.destroyed"));
    EXPECT_LT(at("A.destroyed"), at("N.awake"));
    EXPECT_LT(at("B.destroyed"), at("N.awake"));
    EXPECT_EQ(at("N.start"), -1) << "the new scene starts in the next frame";
    frame();
    EXPECT_GT(at("N.start"), at("N.awake"));
    // Two frames have run, yet A updated once: it was destroyed at the end of the first.
    EXPECT_EQ(journal.count("A.update"), 1);
}

TEST_F(SceneLoad, OldBehavioursGoWithEverythingTheyScheduled) {
    scene("one", [&](SceneBuilder& b) {
        b.object("panel").add<Image>();
        probeOn(b, journal, "A").onUpdate = [](Probe& p) {
            // The rename below doubles as a done flag kept in the world: once an object is called
            // "loaded", later updates of this scene return here.
            if (p.ctx().world.find("loaded")) return;
            p.ctx().world.find("panel")->setName("loaded");
            Scheduler& s = p.ctx().scheduler;
            // Both delays outlast the frame of about 0.017 s, so the call and the wait are still
            // pending when the load comes. The callbacks hold p by reference and are valid just as
            // long as the probe lives, so the load has to drop them together with it.
            s.invoke(p, "ping", 0.05f);
            s.waitSeconds(p, 0.1f, [&p] { p.note("waited"); });
            s.waitEndOfFrame(p, [&p] { p.note("end of frame"); });
            s.waitEndOfFrame(p, [&p] {
                // Scheduled from the last step before the load: dropped with the scene.
                p.ctx().scheduler.invoke(p, "ping", 0);
                p.ctx().scheduler.waitEndOfFrame(p, [&p] { p.note("second end of frame"); });
            });
            p.ctx().tweens.fade(*p.ctx().world.find("loaded")->get<Image>(), 1, 0, 2);
            p.ctx().scenes.load("two");
        };
    });
    scene("two", [&](SceneBuilder& b) { probeOn(b, journal, "N"); });
    open("one");
    frame();
    // End-of-frame waits of the frame of the request still come before the load.
    EXPECT_GE(at("A.end of frame"), 0);
    // This needs the check above it: a missing line gives -1, which would pass as "earlier" too.
    EXPECT_LT(at("A.end of frame"), at("A.destroyed"));
    EXPECT_EQ(engine().scheduler().pending(), 0u);
    EXPECT_FALSE(engine().tweens().active());
    // 120 frames are 2 s of game time, well past the 0.05 s and 0.1 s delays, so work that had
    // survived the load would have logged by now.
    frames(120);
    EXPECT_EQ(journal.count("A.ping"), 0);
    EXPECT_EQ(journal.count("A.waited"), 0);
    EXPECT_EQ(journal.count("A.second end of frame"), 0);
}

TEST_F(SceneLoad, CreationHooksRunAfterTheSceneIsWiredAndBeforeAnyStart) {
    scene("one", [&](SceneBuilder& b) {
        // The builder wires fields after adding the behaviour; the hook sees the wiring.
        probeOn(b, journal, "first").id = "wired1";
        b.object("second").add<Probe>("unwired", journal).id = "wired2";
    });
    open("one");
    frame();
    // Had awake run inside add, the first two lines would be "first.awake" and "unwired.awake",
    // since the ids change after add returns.
    EXPECT_EQ(filtered({"awake", "start"}),
              (Lines{"wired1.awake", "wired2.awake", "wired1.start", "wired2.start"}));
}

TEST_F(SceneLoad, ReloadingTheSameSceneStartsAfresh) {
    scene("s", [&](SceneBuilder& b) {
        Probe& p = probeOn(b, journal, "P");
        p.onUpdate = [](Probe& self) {
            // The first frame, 1/60 s, is shorter than a fixed step, so fixedSteps is still 0 and
            // the reload is requested. In the 0.05 s frame fixed updates run before this handler,
            // and the condition is false.
            if (self.fixedSteps == 0) self.ctx().scenes.load("s");
        };
        b.object("die").add<SpriteRenderer>().sprite = "die-1";
        p.onStart = [](Probe& self) {
            self.ctx().world.instantiate(*self.ctx().world.find("die"));
        };
    });
    open("s");
    frame();
    // The first start made one copy, but the reload inside the same frame set the count back to 0.
    // The second start brings it to 1, not 2.
    EXPECT_EQ(engine().copies("die"), 0) << "copies count per scene load";
    EXPECT_EQ(journal.count("P.destroyed"), 1);
    frame(0.05);  // fixed steps now, so no further reload
    EXPECT_EQ(journal.count("P.start"), 2);
    EXPECT_EQ(engine().copies("die"), 1);
    EXPECT_EQ(engine().sceneName(), "s");
}

TEST_F(SceneLoad, UnknownSceneIsRefusedAtOnce) {
    scene("s", [&](SceneBuilder& b) { probeOn(b, journal, "P"); });
    EXPECT_FALSE(engine().loadNow("nowhere"));
    EXPECT_FALSE(engine().sceneExists("nowhere"));
    // The refused load above does not stop a known scene from loading afterwards.
    EXPECT_TRUE(engine().loadNow("s"));
    EXPECT_EQ(engine().sceneName(), "s");
}

class Removal : public EngineTest {
protected:
    // Sets up A, B and C in creation order, with C as the bystander that must keep running. The
    // actions are captured by value because the registry keeps the builder after this function
    // returns.
    void build(Probe::Action aUpdate, Probe::Action bStart = {}) {
        scene("s", [this, aUpdate, bStart](SceneBuilder& b) {
            probeOn(b, journal, "A").onUpdate = aUpdate;
            probeOn(b, journal, "B").onStart = bStart;
            probeOn(b, journal, "C");
        });
        open("s");
        journal.take();
    }
    // Gives null both for a missing object and for an object whose Probe was removed, so an update
    // action that runs again can tell that its work is done.
    static Probe* find(Probe& from, const char* name) {
        auto* o = from.ctx().world.find(name);
        return o ? o->get<Probe>() : nullptr;
    }
};

TEST_F(Removal, RemovedBehaviourGetsNoFurtherCallsAndItsWorkIsDropped) {
    bool destroyedAtOnce = false;
    std::size_t pendingBefore = 0, pendingAfter = 0;
    build(
        [&](Probe& a) {
            Probe* b = find(a, "B");
            if (!b) return;
            Scheduler& s = a.ctx().scheduler;
            b->gameObject().remove(*b);
            // Removal marks the probe at once but destroys it later: "B.destroyed" is logged after
            // C.update. That is why b can still be used in the rest of this handler.
            destroyedAtOnce = b->destroyed();
            pendingBefore = engine().scheduler().pending();
            // Scheduling on behalf of a removed behaviour does nothing.
            s.invoke(*b, "ping", 0);
            s.waitSeconds(*b, 0, [b] { b->note("late wait"); });
            s.waitEndOfFrame(*b, [b] { b->note("late end of frame"); });
            pendingAfter = engine().scheduler().pending();
        },
        [](Probe& b) {
            // Starts run before updates, so all three requests are pending when A removes B. Even
            // the zero wait has not run yet, as scheduled work follows the update handlers.
            b.ctx().scheduler.invoke(b, "ping", 0.1f);
            b.ctx().scheduler.waitSeconds(b, 0, [&b] { b.note("waited"); });
            b.ctx().scheduler.waitEndOfFrame(b, [&b] { b.note("end of frame"); });
        });
    frame();
    EXPECT_TRUE(destroyedAtOnce);
    EXPECT_EQ(pendingBefore, 0u);
    EXPECT_EQ(pendingAfter, 0u);
    EXPECT_EQ(journal.take(), (Lines{"A.start", "B.start", "C.start", "A.update", "C.update",
                                     "B.destroyed"}));
    frames(30);
    EXPECT_EQ(journal.count("B.ping"), 0);
    EXPECT_EQ(journal.count("B.update"), 0);
    // The object itself stays in the world; just its Probe is gone.
    EXPECT_EQ(harness().object("B").get<Probe>(), nullptr);
}

TEST_F(Removal, BehaviourMayRemoveItselfInItsOwnHandler) {
    build([](Probe& a) {
        a.ctx().scheduler.invoke(a, "ping", 0);
        // The lambda being run is stored in the probe it removes, so the probe has to outlive this
        // call.
        a.gameObject().remove(a);
        a.ctx().scheduler.invoke(a, "act", 0);  // ignored: already removed
    });
    frames(3);
    EXPECT_EQ(journal.count("A.update"), 1);
    EXPECT_EQ(journal.count("A.ping"), 0);
    EXPECT_EQ(journal.count("A.act"), 0);
    EXPECT_EQ(journal.count("C.update"), 3);
}

TEST_F(Removal, RemovedBeforeItsStartNeverStarts) {
    scene("s", [this](SceneBuilder& b) {
        // Starts follow creation order, so B is still waiting for its own start when A removes it.
        probeOn(b, journal, "A").onStart = [](Probe& a) {
            auto* b = a.ctx().world.find("B")->get<Probe>();
            b->gameObject().remove(*b);
        };
        probeOn(b, journal, "B");
    });
    open("s");
    frames(2);
    EXPECT_EQ(filtered({"start", "update"}), (Lines{"A.start", "A.update", "A.update"}));
}

TEST_F(Removal, RemovalFromScheduledWorkDropsWorkDueInTheSameFrame) {
    scene("s", [this](SceneBuilder& b) {
        Probe& a = probeOn(b, journal, "A");
        Probe& bp = probeOn(b, journal, "B");
        a.onStart = [](Probe& self) { self.ctx().scheduler.invoke(self, "act", 0.1f); };
        bp.onStart = [](Probe& self) { self.ctx().scheduler.invoke(self, "ping", 0.2f); };
        // B asks for a new end-of-frame wait in each update, so the long frame below has one
        // outstanding when "act" removes B.
        bp.onUpdate = [](Probe& self) {
            self.ctx().scheduler.waitEndOfFrame(self, [&self] { self.note("end of frame"); });
        };
        a.onAct = [](Probe& self) {
            auto* victim = self.ctx().world.find("B")->get<Probe>();
            victim->gameObject().remove(*victim);
        };
    });
    open("s");
    frame(0);  // starts; everything scheduled at game time 0
    // Shows that the wait does run while B lives, which gives the zero count below its meaning.
    EXPECT_EQ(journal.count("B.end of frame"), 1);
    journal.take();
    frame(1.0 / 3);  // act and ping both due; act goes first and removes B
    EXPECT_EQ(journal.count("A.act"), 1);
    EXPECT_EQ(journal.count("B.ping"), 0);
    EXPECT_EQ(journal.count("B.end of frame"), 0);
    frames(2);
    EXPECT_EQ(journal.count("B.ping"), 0);
}

TEST_F(Removal, ClickBoundToARemovedBehaviourIsSilent) {
    scene("s", [this](SceneBuilder& b) {
        Probe& target = probeOn(b, journal, "target");
        bindClick(b.object("button").add<Button>(), target, "ping");
        bindTap(b.object("tapper").add<TapTarget>(), target, "ping");
    });
    open("s");
    frame();
    engine().click("button");
    frame();
    // One ping proves that the click binding works before the removal, so an unchanged count at
    // the end means silence.
    EXPECT_EQ(journal.count("target.ping"), 1);
    Probe& target = probe("target");
    target.gameObject().remove(target);
    engine().click("button");
    engine().tap("tapper");
    frame();
    EXPECT_EQ(journal.count("target.ping"), 1);
}

TEST_F(Removal, RemovedImageStopsFadingAndDrawing) {
    scene("s", [this](SceneBuilder& b) {
        GameObject& o = b.object("panel");
        o.setSize({100, 100});
        o.add<Image>();
        probeOn(b, journal, "P");
    });
    open("s");
    auto& panel = harness().object("panel");
    engine().tweens().fade(*panel.get<Image>(), 1, 0, 1);
    frame();
    // The fade has run for one frame of its 1 s, so the panel is still drawn. This makes the empty
    // list below a result of the removal.
    ASSERT_EQ(engine().drawList().size(), 1u);
    panel.removeFirst<Image>();
    frame();
    EXPECT_TRUE(engine().drawList().empty());
    frames(90);
    EXPECT_FALSE(engine().tweens().active());
}

}  // namespace
}  // namespace nb::test
