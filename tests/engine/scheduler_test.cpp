// Scheduled named calls, waiting routines and end-of-frame waits.
#include <cmath>
#include <limits>
#include <optional>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Checks when work given to the scheduler runs and how long a host may sleep before the next
// frame. In a frame the start and update handlers run first, then named calls and waits that are
// due in game time, then the draw list is built, and end-of-frame waits come last. Most tests pass
// build() an action that probe A runs in its first update; they then step frames and read the
// journal. The last tests ask changesIn() after a frame, where no value means that nothing needs
// another one.
class Scheduling : public EngineTest {
protected:
    // "A" runs `onFirstUpdate` in its first frame handler; "B" comes after it.
    void build(Probe::Action onFirstUpdate) {
        scene("s", [this, onFirstUpdate](SceneBuilder& b) {
            Probe& a = probeOn(b, journal, "A");
            probeOn(b, journal, "B");
            b.object("label").add<Text>().text = "first";
            // The flag lives in the stored closure and keeps its value between calls, hence the
            // mutable lambda. Without it each frame would schedule the work again.
            a.onUpdate = [onFirstUpdate, done = false](Probe& p) mutable {
                if (done) return;
                done = true;
                onFirstUpdate(p);
            };
        });
        open("s");
        // Drops the awake lines, so that the first take() in a test begins with "A.start".
        journal.take();
    }
    static Scheduler& sched(Probe& p) { return p.ctx().scheduler; }
    std::vector<std::string> drawnTexts() {
        // Reads the draw list last built, not the Text components, so it can differ from a label
        // changed since then.
        std::vector<std::string> out;
        for (auto& c : engine().drawList())
            if (c.kind == DrawCmd::Kind::Text) out.push_back(c.text);
        return out;
    }
    // Filled from inside an end-of-frame wait, to be compared after the frame has returned.
    Lines drawnAtEnd;
};

TEST_F(Scheduling, ZeroDelayRunsAfterTheHandlerReturnsInTheSameFrame) {
    build([](Probe& p) {
        sched(p).invoke(p, "ping", 0);
        sched(p).waitSeconds(p, 0, [&p] { p.note("waited"); });
        p.note("handler end");
    });
    frame();
    // Zero delay means after B's update as well, not just after A's handler. The call and the wait
    // are due at the same moment, so they run in the order they were requested.
    EXPECT_EQ(journal.take(), (Lines{"A.start", "B.start", "A.update", "A.handler end",
                                     "B.update", "A.ping", "A.waited"}));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A.update", "B.update"}));
}

TEST_F(Scheduling, DueTimeFirstThenSchedulingOrder) {
    build([](Probe& p) {
        // Each callback copies the pointer to its literal and refers to the probe, both of which
        // outlive this handler.
        auto mark = [&p](const char* s) { return [&p, s] { p.note(s); }; };
        // "act" and "ping" share a due time, and the wait for 0.05 s is requested between them. It
        // still runs before both, while the tie keeps "act" ahead of "ping".
        sched(p).invoke(p, "act", 0.1f);
        sched(p).waitSeconds(p, 0.05f, mark("w5"));
        sched(p).invoke(p, "ping", 0.1f);
        sched(p).waitSeconds(p, 0.3f, mark("w30"));
        sched(p).waitSeconds(p, 0.2f, mark("w20"));
        sched(p).waitSeconds(p, 0, mark("w0"));
    });
    frame();
    EXPECT_EQ(filtered({"w0", "w5", "act", "ping", "w20", "w30"}), (Lines{"A.w0"}));
    journal.take();
    frame(1.0 / 3);  // everything is due within this one frame
    EXPECT_EQ(filtered({"w0", "w5", "act", "ping", "w20", "w30"}),
              (Lines{"A.w5", "A.act", "A.ping", "A.w20", "A.w30"}));
}

TEST_F(Scheduling, LaterScheduledButEarlierDueRunsFirst) {
    build([](Probe& p) { sched(p).invoke(p, "act", 0.5f); });
    frame();
    sched(probe("B")).invoke(probe("B"), "ping", 0.1f);  // a frame later, due far earlier
    journal.take();
    // "ping" is due at about 0.117 s and "act" at about 0.517 s. The first long frame brings game
    // time to 0.35 s and the second to about 0.683 s, so each frame runs one of them.
    frame(1.0 / 3);
    frame(1.0 / 3);
    EXPECT_EQ(filtered({"act", "ping"}), (Lines{"B.ping", "A.act"}));
}

TEST_F(Scheduling, FiresOnTheFrameItsGameTimeComes) {
    // Delays as the game writes them, in float; frames of exactly 1/60.
    for (float delay : {0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 1.3f, 2.5f, 5.0f, 7.3f, 9.1f, 13.7f}) {
        SCOPED_TRACE(delay);
        // Each delay gets a new engine. The old probes log their destruction as it goes, so the
        // journal is emptied after the reset.
        h.reset();
        journal.take();
        build([delay](Probe& p) { sched(p).invoke(p, "ping", delay); });
        frame();  // scheduled here, at game time 1/60
        // Each delay is a whole number of frames once rounded: 0.1f gives 6, 7.3f gives 438. As
        // 0.1f is slightly more than 0.1, an exact comparison of times would miss the sixth frame
        // and fire one late.
        const int due = int(std::lround(delay * 60.0));
        // Runs due - 1 frames, five for 0.1 s; the call must come in the one after them.
        for (int i = 1; i < due; ++i) frame();
        EXPECT_EQ(journal.count("A.ping"), 0) << "one frame early";
        frame();
        EXPECT_EQ(journal.count("A.ping"), 1) << "on time";
    }
}

TEST_F(Scheduling, TimeScaleZeroHoldsGameTimeWaitsButNotEndOfFrame) {
    build([](Probe& p) {
        // Game time stands still from here on, so the 120 frames below use up none of the 0.1 s.
        p.ctx().time.setTimeScale(0);
        sched(p).invoke(p, "ping", 0.1f);
        sched(p).waitSeconds(p, 0.1f, [&p] { p.note("waited"); });
        sched(p).waitEndOfFrame(p, [&p] { p.note("end of frame"); });
    });
    frames(120);
    EXPECT_EQ(filtered({"ping", "waited", "end of frame"}), (Lines{"A.end of frame"}));
    journal.take();

    // A zero delay still runs: it needs no time, only the handler to return.
    sched(probe("A")).invoke(probe("A"), "act", 0);
    frame();
    EXPECT_EQ(journal.count("A.act"), 1);

    engine().setTimeScale(1);
    frames(5);  // 5/60 < 0.1: the waits still count the time they had left
    EXPECT_EQ(journal.count("A.ping"), 0);
    // The sixth frame completes the 0.1 s, and both waits come due together in request order.
    frame();
    EXPECT_EQ(filtered({"ping", "waited"}), (Lines{"A.ping", "A.waited"}));
}

TEST_F(Scheduling, EndOfFrameWaitsRunAfterTheDrawListIsBuilt) {
    build([this](Probe& p) {
        auto* label = p.ctx().world.find("label")->get<Text>();
        label->text = "before";
        sched(p).invoke(p, "ping", 0);
        sched(p).waitEndOfFrame(p, [this, &p, label] {
            p.note("end of frame");
            // Reading the list here shows that it was already built when the wait ran, before the
            // label changes on the next line.
            drawnAtEnd = drawnTexts();
            label->text = "after";
        });
    });
    frame();
    EXPECT_EQ(filtered({"update", "ping", "end of frame"}),
              (Lines{"A.update", "B.update", "A.ping", "A.end of frame"}));
    EXPECT_EQ(drawnAtEnd, Lines{"before"});
    EXPECT_EQ(drawnTexts(), Lines{"before"}) << "this frame's picture keeps the old text";
    frame();
    EXPECT_EQ(drawnTexts(), Lines{"after"});
}

TEST_F(Scheduling, RoutineThatReschedulesItselfRunsOncePerFrame) {
    // Work scheduled while scheduled work runs waits for the next frame, so a routine
    // that asks again for "no delay" cannot hold the frame forever.
    std::function<void()> tick, eof;
    build([&](Probe& p) {
        // The closures refer to the outer tick and eof, which must stay in scope for all the
        // frames below. Locals of this handler would be gone by the second run.
        tick = [&p, &tick] {
            p.note("tick");
            p.ctx().scheduler.waitSeconds(p, 0, tick);
        };
        eof = [&p, &eof] {
            p.note("eof");
            p.ctx().scheduler.waitEndOfFrame(p, eof);
        };
        sched(p).waitSeconds(p, 0, tick);
        sched(p).waitEndOfFrame(p, eof);
    });
    frames(3);
    // Three runs in three frames means that the first one came in the frame that scheduled it.
    EXPECT_EQ(journal.count("A.tick"), 3);
    EXPECT_EQ(journal.count("A.eof"), 3);
}

TEST_F(Scheduling, UnknownHandlerNameIsIgnored) {
    build([](Probe& p) {
        // Probe exposes "ping" and "act", so this name matches no handler. The valid call after it
        // must still run.
        sched(p).invoke(p, "noSuchHandler", 0);
        sched(p).invoke(p, "ping", 0);
    });
    frame();
    EXPECT_EQ(journal.count("A.ping"), 1);
    EXPECT_EQ(engine().scheduler().pending(), 0u);
}

TEST_F(Scheduling, NegativeDelayRunsLikeZeroAndInfiniteNever) {
    build([](Probe& p) {
        // A negative delay does not run the handler inside invoke: "handler end" is logged first.
        sched(p).invoke(p, "ping", -3);
        sched(p).waitSeconds(p, -1, [&p] { p.note("waited"); });
        sched(p).invoke(p, "act", std::numeric_limits<float>::infinity());
        sched(p).waitSeconds(p, std::numeric_limits<float>::infinity(), [&p] { p.note("never"); });
        p.note("handler end");
    });
    frame();
    EXPECT_EQ(filtered({"handler end", "ping", "waited"}),
              (Lines{"A.handler end", "A.ping", "A.waited"}));
    frames(100, 1.0 / 3);
    EXPECT_EQ(filtered({"act", "never"}), Lines{});
    // The infinite call and the infinite wait stay pending after some 33 s of game time; they are
    // neither run nor dropped.
    EXPECT_EQ(engine().scheduler().pending(), 2u);
}

// How long a host may sleep after a frame: what each kind of pending work says.
TEST_F(EngineTest, ChangesInIsWhenPendingWorkNeedsTheNextFrame) {
    // No expected value means that no pending work needs a frame, 0 means the next frame is wanted
    // at once, and a positive number is a sleep in real seconds.
    struct Case {
        const char* what;
        Probe::Action onFirstUpdate;
        std::optional<double> expected;
    } cases[] = {
        {"nothing pending", [](Probe&) {}, std::nullopt},
        {"a call in 0.2 s", [](Probe& p) { p.ctx().scheduler.invoke(p, "ping", 0.2f); }, 0.2},
        {"a wait in 0.25 s and a call in 0.1 s",
         [](Probe& p) {
             // The nearest due time decides, not the first request: of 0.25 s and 0.1 s the answer
             // is 0.1.
             p.ctx().scheduler.waitSeconds(p, 0.25f, [] {});
             p.ctx().scheduler.invoke(p, "ping", 0.1f);
         },
         0.1},
        {"a call in 2 s: no more than one frame's cap", [](Probe& p) { p.ctx().scheduler.invoke(p, "ping", 2); },
         1.0 / 3},
        {"a call in 0.1 s at half speed",
         [](Probe& p) {
             // The answer is in real time: 0.1 s of game time at half speed takes 0.2 s.
             p.ctx().scheduler.invoke(p, "ping", 0.1f);
             p.ctx().time.setTimeScale(0.5f);
         },
         0.2},
        {"a call while the time scale is 0",
         [](Probe& p) {
             // With game time standing still the call comes no nearer, so it gives no reason to
             // wake.
             p.ctx().scheduler.invoke(p, "ping", 0.1f);
             p.ctx().time.setTimeScale(0);
         },
         std::nullopt},
        {"a call while game time is held",
         [](Probe& p) {
             p.ctx().scheduler.invoke(p, "ping", 0.1f);
             p.ctx().time.setHeld(true);
         },
         std::nullopt},
        {"a call that never comes due",
         [](Probe& p) { p.ctx().scheduler.invoke(p, "ping", std::numeric_limits<float>::infinity()); }, std::nullopt},
        {"a fade running",
         [](Probe& p) { p.ctx().tweens.fade(*p.ctx().world.find("panel")->get<Image>(), 1, 0, 2); }, 0.0},
        {"a fade while the time scale is 0",
         [](Probe& p) {
             p.ctx().tweens.fade(*p.ctx().world.find("panel")->get<Image>(), 1, 0, 2);
             p.ctx().time.setTimeScale(0);
         },
         std::nullopt},
        {"a handler counting game time", [](Probe& p) { (void)p.delta(); }, 0.0},
        {"a handler counting real time while game time stands still",
         [](Probe& p) {
             // Reading a delta is what marks a handler as depending on time. Real time runs on
             // while game time is held, so this one wants each frame.
             p.ctx().time.setHeld(true);
             (void)p.ctx().time.unscaledDeltaTime();
         },
         0.0},
        {"a handler reading game time while it stands still",
         [](Probe& p) {
             // The game delta stays at zero here, so reading it asks for no further frame.
             p.ctx().time.setTimeScale(0);
             (void)p.delta();
         },
         std::nullopt},
        {"a behaviour activated, waiting for its start",
         [](Probe& p) { p.ctx().world.find("later")->setActive(true); }, 0.0},
        {"a scene load done, its behaviours not started", [](Probe& p) { p.ctx().scenes.load("s"); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registry = {};
        h.reset();
        // The builder and the action refer to c, an element of the array above, which outlives the
        // engine's use of it in this pass.
        scene("s", [this, &c](SceneBuilder& b) {
            Probe& a = probeOn(b, journal, "A");
            b.object("panel").add<Image>();
            probeOn(b, journal, "later").gameObject().setActive(false);
            a.onUpdate = [&c, done = false](Probe& p) mutable {
                if (done) return;
                done = true;
                c.onFirstUpdate(p);
            };
        });
        open("s");
        frame();
        const std::optional<double> in = engine().changesIn();
        // Stops before the comparison below, which reads both values and so needs both to be
        // present.
        ASSERT_EQ(in.has_value(), c.expected.has_value());
        if (in) {
            EXPECT_NEAR(*in, *c.expected, 1e-6);
        }
    }
}

TEST_F(EngineTest, ChangesInAlsoCountsInputWaitingForTheNextFrame) {
    scene("s", [](SceneBuilder& b) { b.object("button").add<Button>(); });
    open("s");
    frame();
    EXPECT_EQ(engine().changesIn(), std::nullopt);
    engine().pointerDown(1, {360, 640});
    // Input is held for the next frame, so that frame is wanted at once. Once it has run, the
    // answer is empty again, although no release was sent.
    EXPECT_EQ(engine().changesIn(), 0.0);
    frame();
    EXPECT_EQ(engine().changesIn(), std::nullopt);
}

// A host that sleeps for as long as it is told runs a scheduled call on time, in a few frames.
TEST_F(EngineTest, FramesOnlyWhenChangesInSaysRunACallOnTime) {
    scene("s", [this](SceneBuilder& b) {
        Probe& a = probeOn(b, journal, "A");
        a.onStart = [](Probe& p) { p.ctx().scheduler.invoke(p, "ping", 1.3f); };
    });
    open("s");
    // A frame of zero length leaves game time at 0, so the call is due at exactly the 1.3 s it
    // asked for.
    frame(0);  // the start handler schedules the call
    double slept = 0;
    int frames = 0;
    // The limit ends the loop if the call does not come, and the checks below then fail.
    while (journal.count("A.ping") == 0 && frames < 100) {
        const std::optional<double> in = engine().changesIn();
        ASSERT_TRUE(in.has_value());
        slept += *in;
        // The frame gets just the time slept: 1/3 s three times, then the 0.3 s that remain.
        frame(*in);
        ++frames;
    }
    EXPECT_EQ(journal.count("A.ping"), 1);
    EXPECT_NEAR(slept, 1.3, 1e-6);
    EXPECT_EQ(frames, 4);  // three frames of a third of a second, then the rest
    EXPECT_EQ(engine().changesIn(), std::nullopt);
}

}  // namespace
}  // namespace nb::test
