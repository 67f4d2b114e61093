// Start handlers, frame handlers and the order the engine calls them in.
#include "tests/engine/probe.h"

namespace nb::test {
namespace {

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, StartsRunInCreationOrderBeforeAnyOtherHandler) {
    scene("s", [this](SceneBuilder& b) {
        // Creation order differs from scene order: "late" sits first in the scene but gets
        // its behaviour after "B" and "C".
        GameObject& late = b.object("late");
        probeOn(b, journal, "B").logFixed = true;
        probeOn(b, journal, "C").logFixed = true;
        late.add<Probe>("late", journal).logFixed = true;
    });
    open("s");
    EXPECT_EQ(journal.take(), (Lines{"B.awake", "C.awake", "late.awake"}));

    frame(0.03);  // one fixed step
    EXPECT_EQ(journal.take(), (Lines{"B.start", "C.start", "late.start",  //
                                     "B.fixed", "C.fixed", "late.fixed",  //
                                     "B.update", "C.update", "late.update"}));
    frame(1.0 / 60);  // 0.01 + 0.0167: one more fixed step; no second start
    EXPECT_EQ(journal.take(), (Lines{"B.fixed", "C.fixed", "late.fixed",  //
                                     "B.update", "C.update", "late.update"}));
}

TEST_F(Lifecycle, InactiveObjectStartsInTheFrameAfterItIsActivated) {
    scene("s", [this](SceneBuilder& b) {
        GameObject& parent = b.object("parent");
        parent.setActive(false);
        probeOn(b, journal, "child", &parent);
        probeOn(b, journal, "hidden").gameObject().setActive(false);
    });
    open("s");
    journal.take();
    frames(3);
    EXPECT_EQ(journal.take(), Lines{}) << "nothing runs on inactive objects";

    harness().object("hidden").setActive(true);  // between frames
    frame();
    EXPECT_EQ(journal.take(), (Lines{"hidden.start", "hidden.update"}));

    // Activating the parent makes the child active in the hierarchy.
    harness().object("parent").setActive(true);
    frame();
    EXPECT_EQ(journal.take(), (Lines{"child.start", "child.update", "hidden.update"}));

    // Deactivated again: no handlers, and no second start when it comes back.
    harness().object("parent").setActive(false);
    frame();
    EXPECT_EQ(journal.take(), (Lines{"hidden.update"}));
    harness().object("parent").setActive(true);
    frame();
    EXPECT_EQ(journal.take(), (Lines{"child.update", "hidden.update"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringAFrameStartsInTheNextFrame) {
    // Activated from a frame handler and from a start handler; in both cases the target
    // comes later in creation order, so it would be reached in the same pass.
    for (const char* hook : {"start", "update"}) {
        SCOPED_TRACE(hook);
        h.reset();
        registry = {};
        journal.take();
        scene("s", [this, hook](SceneBuilder& b) {
            Probe& a = probeOn(b, journal, "A");
            probeOn(b, journal, "B").gameObject().setActive(false);
            Probe::Action activate = [](Probe& p) {
                p.ctx().world.find("B")->setActive(true);
            };
            (std::string(hook) == "start" ? a.onStart : a.onUpdate) = activate;
        });
        open("s");
        journal.take();
        frame();
        EXPECT_EQ(journal.take(), (Lines{"A.start", "A.update"}));
        frame();
        EXPECT_EQ(journal.take(), (Lines{"B.start", "A.update", "B.update"}));
    }
}

TEST_F(Lifecycle, CopiesAndAddedBehavioursStartInTheNextFrame) {
    scene("s", [this](SceneBuilder& b) {
        Probe& a = probeOn(b, journal, "A");
        GameObject& tmpl = b.object("template");
        tmpl.add<Probe>("T", journal);
        tmpl.setActive(false);
        a.onUpdate = [this](Probe& p) {
            if (p.ctx().world.find("T copy")) return;
            GameObject& copy = p.ctx().world.instantiate(*p.ctx().world.find("template"));
            copy.setName("T copy");
            copy.setActive(true);
            p.gameObject().add<Probe>("added", journal);
        };
    });
    open("s");
    journal.take();
    frame();
    // Creation hooks run at once; nothing else of theirs in this frame.
    EXPECT_EQ(journal.take(), (Lines{"A.start", "A.update", "T copy.awake", "added.awake"}));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"T copy.start", "added.start", "A.update", "T copy.update",
                                     "added.update"}));
}

TEST_F(Lifecycle, StartHandlerCreatingABehaviourLeavesItForTheNextFrame) {
    scene("s", [this](SceneBuilder& b) {
        probeOn(b, journal, "A").onStart = [this](Probe& p) {
            p.gameObject().add<Probe>("born", journal);
        };
    });
    open("s");
    journal.take();
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A.start", "born.awake", "A.update"}));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"born.start", "A.update", "born.update"}));
}

TEST_F(Lifecycle, PauseReachesActiveBehavioursAtOnce) {
    scene("s", [this](SceneBuilder& b) {
        probeOn(b, journal, "A");
        probeOn(b, journal, "off").gameObject().setActive(false);
        probeOn(b, journal, "B");
    });
    open("s");
    frame();
    journal.take();
    engine().setPaused(true);
    engine().setPaused(false);
    EXPECT_EQ(journal.take(), (Lines{"A.paused", "B.paused", "A.resumed", "B.resumed"}));
}

}  // namespace
}  // namespace nb::test
