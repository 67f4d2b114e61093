// The frame contract as one recording: every step of one frame leaves a line, in the order
// engine/engine.h documents, and each line says what that step could see of the steps around
// it (how far the fade had got, what the draw list held), so moving any step out of its
// place changes the record.
#include <cstdio>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

std::string alphaText(float a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", a);
    return buf;
}

class FrameOrder : public EngineTest {
protected:
    void SetUp() override {
        scene("first", [this](SceneBuilder& b) {
            label = &b.object("label").add<Text>();
            label->text = "built";
            GameObject& cover = b.object("cover");
            cover.setSize({100, 100});
            fade = &cover.add<Image>();
            GameObject& button = b.object("button");
            button.setSize({100, 100});
            button.add<TapTarget>().onTap.add([this] { journal.add("input.tap"); });

            Probe& a = probeOn(b, journal, "A");
            a.logFixed = true;
            // 1 s from alpha 1 to 0 on game time: 0.05 s of it is 0.95.
            a.onAwake = [this](Probe& p) { p.ctx().tweens.fade(*fade, 1, 0, 1); };
            a.onUpdate = [this](Probe& p) {
                p.ctx().scheduler.invoke(p, "act", 0);
                p.ctx().scheduler.waitEndOfFrame(p, [this, &p] {
                    p.note("end of frame: alpha " + alphaText(fade->alpha()) + ", drawn " +
                           drawnLabel() + " at alpha " + alphaText(drawnCoverAlpha()));
                    label->text = "end of frame";
                });
                p.ctx().scenes.load("second");
            };
            a.onAct = [this](Probe& p) {
                p.note("scheduled call: alpha " + alphaText(fade->alpha()));
                label->text = "scheduled";
            };
        });
        scene("second", [this](SceneBuilder& b) { probeOn(b, journal, "N"); });
    }

    std::string drawnLabel() const {
        for (const DrawCmd& c : h->engine().drawList())
            if (c.kind == DrawCmd::Kind::Text) return "\"" + c.text + "\"";
        return "no text";
    }
    float drawnCoverAlpha() const {
        for (const DrawCmd& c : h->engine().drawList())
            if (c.kind == DrawCmd::Kind::Rect && c.source && c.source->name() == "cover")
                return c.color.a;
        return -1;
    }

    Text* label = nullptr;
    Image* fade = nullptr;
};

TEST_F(FrameOrder, EveryStepOfOneFrameInItsPlace) {
    open("first");
    EXPECT_EQ(journal.take(), Lines{"A.awake"}) << "a scene is built before its first frame";
    engine().tap("button");
    frame(0.05);
    EXPECT_EQ(journal.take(), (Lines{
                                  "A.start",                              // 2. start handlers
                                  "A.fixed", "A.fixed",                   // 3. two 0.02 s steps
                                  "input.tap",                            // 4. input
                                  "A.update",                             // 5. frame handlers
                                  "A.act",                                // 6. scheduled calls,
                                  "A.scheduled call: alpha 1.00",         //    before the tweens
                                  "A.end of frame: alpha 0.95, drawn \"scheduled\" at alpha 0.95",
                                  "A.destroyed",                          // 10. the scene load:
                                  "N.awake",                              //     old out, new built
                              }));
    // 7 and 8 came between: the draw list shows the advanced fade and the scheduled text, but
    // not what the end-of-frame wait (9) wrote after it was built.
    EXPECT_EQ(drawnLabel(), "\"scheduled\"");
    EXPECT_EQ(engine().sceneName(), "second");
    frame(0.05);
    EXPECT_EQ(journal.take(), (Lines{"N.start", "N.update"}))
        << "1. the load took effect before this frame";
}

}  // namespace
}  // namespace nb::test
