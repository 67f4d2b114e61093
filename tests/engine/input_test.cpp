// Taps and clicks by name, pointer taps by position, and the back key.
#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Sends input to the engine, by object name or pointer position, and checks which handlers ran and
// what ended up selected, pressed or drawn darker. Input is queued: a call such as tap() or
// pointerDown() is handled in the next frame(), and what it fires lands in a journal shared by the
// probes, as lines such as t1.ping. Hence the usual rhythm: clear the journal, send input, run a
// frame, read pings(). PointerTest adds a fixed layout of overlapping, covered and locked targets,
// and lists of PointerStep play whole press, move and release sequences over it.
class InputTest : public EngineTest {
protected:
    // An object with its own probe whose "ping" is bound to a button, a tap target or both.
    static GameObject& input(SceneBuilder& b, Journal& j, const std::string& name, bool button,
                             bool tap, Vec3 pos = {}, Vec2 size = {100, 100},
                             GameObject* parent = nullptr) {
        GameObject& o = b.object(name, parent);
        o.setPosition(pos);
        o.setSize(size);
        // The object's name becomes the probe's id, the part before the dot in a journal line.
        // With both button and tap bound, one pointer tap can log two pings.
        Probe& p = o.add<Probe>(name, j);
        if (button) bindClick(o.add<Button>(), p, "ping");
        if (tap) bindTap(o.add<TapTarget>(), p, "ping");
        return o;
    }
    Lines pings() { return filtered({"ping"}); }
    GameObject* selected() { return engine().selected(); }
};

TEST_F(InputTest, InputRunsBeforeFrameHandlersInArrivalOrder) {
    bool backInTap = false, backInUpdate = false;
    scene("s", [&](SceneBuilder& b) {
        input(b, journal, "t1", false, true);
        input(b, journal, "b1", true, false);
        GameObject& t2 = input(b, journal, "t2", false, true);
        t2.get<Probe>()->onUpdate = [&](Probe& p) { backInUpdate = p.ctx().input.backKeyDown(); };
        Probe& watcher = b.object("watcher").add<Probe>("watcher", journal);
        bindTap(*t2.get<TapTarget>(), watcher, "act");  // a second listener
        watcher.onAct = [&](Probe& p) { backInTap = p.ctx().input.backKeyDown(); };
    });
    open("s");
    frame();
    // Drops what the first frame logged, so that the journal holds just the frame with the input
    // in it.
    journal.take();
    // The queue order, t2, b1, t1, differs from the scene's, so the pings show arrival order and
    // the updates after them scene order. The back key must be visible both to the tap listener
    // and to the update handler of that frame.
    engine().pressBack();
    engine().tap("t2");
    engine().click("b1");
    engine().tap("t1");
    frame();
    EXPECT_EQ(filtered({"ping", "act", "update"}),
              (Lines{"t2.ping", "watcher.act", "b1.ping", "t1.ping", "t1.update", "b1.update",
                     "t2.update", "watcher.update"}));
    EXPECT_TRUE(backInTap);
    EXPECT_TRUE(backInUpdate);
    frame();
    EXPECT_FALSE(backInUpdate) << "the back key is down for one frame";
}

TEST_F(InputTest, TapsAndClicksByName) {
    scene("s", [&](SceneBuilder& b) {
        input(b, journal, "tap", false, true);
        input(b, journal, "disabled", false, true).get<TapTarget>()->enabled = false;
        input(b, journal, "hidden", true, true).setActive(false);
        GameObject& parent = b.object("parent");
        parent.setActive(false);
        input(b, journal, "child", true, true, {}, {100, 100}, &parent);
        input(b, journal, "button", true, false);
        input(b, journal, "locked", true, false).get<Button>()->interactable = false;
        input(b, journal, "plain", false, false);
    });
    open("s");
    frame();
    // By name, tap() reaches a tap target and click() a button, with no fallback from one to the
    // other. Being locked stops a button from firing but not from being selected; being inactive
    // stops both.
    struct Case {
        const char* what;
        bool click;
        const char* name;
        bool fires;
        const char* selectedAfter;  // null: unchanged
    } cases[] = {
        {"enabled tap target", false, "tap", true, nullptr},
        {"disabled tap target", false, "disabled", false, nullptr},
        {"tap on an inactive object", false, "hidden", false, nullptr},
        {"tap under an inactive parent", false, "child", false, nullptr},
        {"tap on an object with only a button", false, "button", false, nullptr},
        {"tap on a missing object", false, "nobody", false, nullptr},
        {"click", true, "button", true, "button"},
        {"click on a locked button selects only", true, "locked", false, "locked"},
        {"click on an object with only a tap target", true, "tap", false, nullptr},
        {"click on an inactive object", true, "hidden", false, nullptr},
        {"click under an inactive parent", true, "child", false, nullptr},
        {"click on an object without input", true, "plain", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection carries over between cases, so it is put back first. An unchanged
        // selection then reads as "plain".
        engine().setSelected(&harness().object("plain"));
        journal.take();
        c.click ? engine().click(c.name) : engine().tap(c.name);
        frame();
        EXPECT_EQ(pings().size(), c.fires ? 1u : 0u);
        EXPECT_EQ(selected()->name(), c.selectedAfter ? c.selectedAfter : "plain");
    }
}

TEST_F(InputTest, NameLookupPrefersTheActiveObject) {
    scene("s", [&](SceneBuilder& b) {
        input(b, journal, "Right", true, true).setActive(false);
        GameObject& live = input(b, journal, "Right", true, true);
        // Both objects are called "Right", so the probe's id is what tells them apart in the
        // journal.
        live.get<Probe>()->id = "live";
    });
    open("s");
    frame();
    engine().tap("Right");
    engine().click("Right");
    frame();
    EXPECT_EQ(pings(), (Lines{"live.ping", "live.ping"}));
    EXPECT_EQ(selected(), &harness().object("Right"));
    // The comparison above would also pass if both lookups had picked the inactive object; this
    // rules that out.
    EXPECT_TRUE(selected()->activeSelf());
}

// One layout shared by the pointer tests, opened and run for a frame before each. Positions are
// centres, so "back" spans x 100 to 300 and "front" 200 to 400, both over y 100 to 300; they
// overlap from x 200 to 300.
class PointerTest : public InputTest {
protected:
    void SetUp() override {
        scene("s", [this](SceneBuilder& b) {
            // Two overlapping buttons: "front" comes later, so it is drawn over "back".
            input(b, journal, "back", true, false, {200, 200}, {200, 200});
            input(b, journal, "front", true, false, {300, 200}, {200, 200});
            // A backdrop button made after a UI button under the same spot stays behind it.
            input(b, journal, "ui", true, false, {600, 200}, {100, 100});
            input(b, journal, "backdrop", true, false, {600, 200}, {100, 100})
                .setLayer(Layer::Backdrop);
            // A panel image covering a button.
            input(b, journal, "under", true, true, {360, 600}, {100, 100});
            GameObject& cover = b.object("cover");
            cover.setPosition({360, 600});
            cover.setSize({300, 300});
            cover.add<Image>();
            // A locked button on top of a live one.
            input(b, journal, "live", true, false, {360, 1000}, {100, 100});
            input(b, journal, "locked", true, false, {360, 1000}, {100, 100})
                .get<Button>()->interactable = false;
            // A tap target in the world, scaled up.
            GameObject& die = input(b, journal, "die", false, true, {-2, -3, 0}, {1, 1});
            die.setSpace(Space::World);
            die.setLayer(Layer::World);
            // A 1x1 object at scale 2 reaches 1 world unit from its centre to each side, so a tap
            // 0.9 units away hits and one 1.1 away misses.
            die.setLocalScale({2, 2, 1});
        });
        open("s");
        frame();
        journal.take();
    }
    // Clearing the journal first makes the result this tap's pings alone, so a test can call it
    // repeatedly.
    Lines tapAt(Vec2 p) {
        journal.take();
        engine().pointerTap(p);
        frame();
        return pings();
    }
};

TEST_F(PointerTest, TopmostInputUnderThePointFires) {
    // World units have to go through the camera to become a tap point. Asking the engine for the
    // point and the scale keeps these cases free of camera numbers.
    const Vec2 die = engine().toReference({-2, -3, 0});
    const float unit = engine().pixelsPerWorldUnit();
    // What lies on top decides, not what could react: the covering panel and the locked button
    // swallow the tap, and the input below gets nothing. At (250, 200) the point is inside both
    // "back" and "front", and the later one wins.
    struct Case {
        const char* what;
        Vec2 at;
        Lines fired;
    } cases[] = {
        {"only the back button", {110, 200}, {"back.ping"}},
        {"the overlap: the later one", {250, 200}, {"front.ping"}},
        {"only the front button", {390, 200}, {"front.ping"}},
        {"ui layer over backdrop", {600, 200}, {"ui.ping"}},
        {"covered by a panel", {360, 600}, {}},
        {"a locked button on top", {360, 1000}, {}},
        {"a miss", {700, 1270}, {}},
        {"world object through the camera", die, {"die.ping"}},
        // The die is drawn at twice its size; it takes taps over all of it.
        {"edge of the scaled world object", {die.x + 0.9f * unit, die.y - 0.9f * unit},
         {"die.ping"}},
        {"beyond the scaled world object", {die.x + 1.1f * unit, die.y}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tapAt(c.at), c.fired);
    }
}

TEST_F(PointerTest, PointerTapSelectsWhatItClicksAndAMissClearsTheSelection) {
    tapAt({250, 200});
    EXPECT_EQ(selected(), &harness().object("front"));
    tapAt({700, 1270});
    EXPECT_EQ(selected(), nullptr);
}

// Three things let a tap through the cover: zero alpha, raycastTarget off, or an inactive object.
// Each is undone before the next is tried, so a result cannot come from an earlier change.
TEST_F(PointerTest, CoveringImageBlocksOnlyWhileItCatchesRays) {
    Image& cover = *harness().object("cover").get<Image>();
    EXPECT_EQ(tapAt({360, 600}), Lines{});
    cover.setAlpha(0);  // faded out
    EXPECT_EQ(tapAt({360, 600}), (Lines{"under.ping", "under.ping"})) << "button and tap target";
    cover.setAlpha(1);
    cover.raycastTarget = false;
    EXPECT_EQ(tapAt({360, 600}), (Lines{"under.ping", "under.ping"}));
    cover.raycastTarget = true;
    harness().object("cover").setActive(false);
    EXPECT_EQ(tapAt({360, 600}), (Lines{"under.ping", "under.ping"}));
}

TEST_F(PointerTest, InactiveObjectsTakeNoPointerTaps) {
    harness().object("front").setActive(false);
    // This point is in the overlap, so with "front" gone the tap falls through to "back".
    EXPECT_EQ(tapAt({250, 200}), Lines{"back.ping"});
    harness().object("die").setActive(false);
    EXPECT_EQ(tapAt(engine().toReference({-2, -3, 0})), Lines{});
}

// Pointer sequences: what a press, moves and a release do, one step after another. Steps
// between frames are handled in the next frame, in order.
struct PointerStep {
    // Frame is not a pointer event: it runs the frame that handles the steps queued so far.
    // Cancel, Leave and Frame make no use of the position.
    enum Op { Down, Move, Up, Cancel, Leave, Frame } op;
    int pointer = 0;
    Vec2 at{};
};
PointerStep down(Vec2 at, int id = 0) { return {PointerStep::Down, id, at}; }
PointerStep move(Vec2 at, int id = 0) { return {PointerStep::Move, id, at}; }
PointerStep up(Vec2 at, int id = 0) { return {PointerStep::Up, id, at}; }
PointerStep cancel(int id = 0) { return {PointerStep::Cancel, id, {}}; }
PointerStep leave(int id = 0) { return {PointerStep::Leave, id, {}}; }
PointerStep nextFrame() { return {PointerStep::Frame, 0, {}}; }

TEST_F(PointerTest, ATapCountsOnlyWhenPressAndReleaseLandOnOneTarget) {
    // back lies left of the overlap and front right of it, so each has one button under it.
    // frontEdge is still inside "front", 2 short of its right side at 400 and 10 short of its
    // bottom at 300.
    const Vec2 back{110, 200}, front{390, 200}, frontEdge{398, 290}, ui{600, 200},
        covered{360, 600}, locked{360, 1000}, nothing{700, 1270};
    const Vec2 die = engine().toReference({-2, -3, 0});
    // A press belongs to one pointer and one target: sliding off ends it for good, and another
    // pointer's events leave it alone. Each Frame step adds an entry to the expected list. For
    // down, nextFrame, up on "front", the first frame records no pings and the last records
    // front.ping.
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;
        std::vector<Lines> firedPerFrame;  // one entry per frame, the last after the steps
    } cases[] = {
        {"press and release on one button", {down(front), up(front)}, {{"front.ping"}}},
        {"moves within the target", {down(front), move(frontEdge), move(front), up(frontEdge)},
         {{"front.ping"}}},
        {"the release acts in its own frame", {down(front), nextFrame(), up(front)},
         {{}, {"front.ping"}}},
        {"a slide from one button to another", {down(front), move(ui), up(ui)}, {{}}},
        {"a release on another button with no move seen", {down(back), up(ui)}, {{}}},
        {"a slide off and back again stays cancelled", {down(front), move(nothing), move(front), up(front)},
         {{}}},
        {"a press on nothing slid onto a button", {down(nothing), move(front), up(front)}, {{}}},
        {"a press that the system cancels", {down(front), cancel(), up(front)}, {{}}},
        {"a release with no press", {up(front)}, {{}}},
        {"a second pointer is ignored while one is down",
         {down(front), down(ui, 1), up(ui, 1), up(front)}, {{"front.ping"}}},
        {"the second pointer's release on the first's target is not the first's",
         {down(front), down(front, 1), up(front, 1), nextFrame(), up(front)}, {{}, {"front.ping"}}},
        {"after the first is up, another pointer may press", {down(front), up(front), down(ui, 1), up(ui, 1)},
         {{"front.ping", "ui.ping"}}},
        {"a cancel of another pointer leaves the press", {down(front), cancel(1), up(front)}, {{"front.ping"}}},
        {"leaving the window does not end a press", {down(front), leave(), up(front)}, {{"front.ping"}}},
        {"covered by a panel", {down(covered), up(covered)}, {{}}},
        {"a locked button on top", {down(locked), up(locked)}, {{}}},
        {"a tap target in the world", {down(die), up(die)}, {{"die.ping"}}},
        {"hovering never taps", {move(front), move(ui), leave()}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.take();
        std::vector<Lines> fired;
        // Handles the queued steps and records their pings as one entry, even when empty, then
        // clears the journal so that the next entry starts from nothing.
        auto flush = [&] {
            frame();
            fired.push_back(pings());
            journal.take();
        };
        for (const PointerStep& s : c.steps) {
            switch (s.op) {
                case PointerStep::Down: engine().pointerDown(s.pointer, s.at); break;
                case PointerStep::Move: engine().pointerMove(s.pointer, s.at); break;
                case PointerStep::Up: engine().pointerUp(s.pointer, s.at); break;
                case PointerStep::Cancel: engine().pointerCancel(s.pointer); break;
                case PointerStep::Leave: engine().pointerLeave(s.pointer); break;
                case PointerStep::Frame: flush(); break;
            }
        }
        flush();
        EXPECT_EQ(fired, c.firedPerFrame);
        EXPECT_FALSE(engine().pointerHeld()) << "every case ends with its pointers up";
        // Releases both ids over empty ground, so that a failed case that left a pointer down does
        // not spoil the next one.
        engine().pointerUp(0, nothing);
        engine().pointerUp(1, nothing);
        frame();
    }
}

TEST_F(PointerTest, APressEndsWhenItsTargetStopsTakingInput) {
    GameObject& front = harness().object("front");
    engine().pointerDown(0, {390, 200});
    frame();
    EXPECT_EQ(engine().pressedObject(), &front);
    front.get<Button>()->interactable = false;  // a time-out locks the answer under the finger
    // Still on "front", so only the lock can end the press. The move is what makes the engine look
    // at the target again; without one the press survives a lock, as the second half shows.
    engine().pointerMove(0, {391, 200});
    frame();
    EXPECT_EQ(engine().pressedObject(), nullptr);
    // Unlocking does not bring the press back, so the release fires nothing.
    front.get<Button>()->interactable = true;
    engine().pointerUp(0, {391, 200});
    frame();
    EXPECT_EQ(pings(), Lines{});
    // Locked and unlocked again with no move between: the release still finds it taking input.
    engine().pointerDown(0, {390, 200});
    frame();
    front.get<Button>()->interactable = false;
    frame();
    front.get<Button>()->interactable = true;
    engine().pointerUp(0, {390, 200});
    frame();
    EXPECT_EQ(pings(), Lines{"front.ping"});
}

TEST_F(PointerTest, APressAndReleaseSelectWhatTheyClickAndAPressOnNothingClearsIt) {
    engine().pointerDown(0, {390, 200});
    engine().pointerUp(0, {390, 200});
    frame();
    EXPECT_EQ(selected(), &harness().object("front"));
    engine().pointerDown(0, {390, 200});
    engine().pointerMove(0, {600, 200});
    engine().pointerUp(0, {600, 200});
    frame();
    EXPECT_EQ(selected(), &harness().object("front")) << "a cancelled press selects nothing new";
    // The selection is cleared by the press itself, which is why it is checked before the release.
    engine().pointerDown(0, {700, 1270});
    frame();
    EXPECT_EQ(selected(), nullptr);
    engine().pointerUp(0, {700, 1270});
    frame();
}

// Both scenes have a button of one size at one place, so a press that outlived the load would fire
// there.ping on release. The load takes effect at the end of the frame that follows load(), and
// the press must be gone by then.
TEST_F(InputTest, APressMadeBeforeASceneLoadReleasesOnNothing) {
    scene("a", [&](SceneBuilder& b) { input(b, journal, "go", true, false, {360, 640}, {300, 300}); });
    scene("b", [&](SceneBuilder& b) { input(b, journal, "there", true, false, {360, 640}, {300, 300}); });
    open("a");
    frame();
    engine().pointerDown(0, {360, 640});
    frame();
    engine().load("b");
    frame();
    journal.take();
    EXPECT_EQ(engine().pressedObject(), nullptr);
    engine().pointerUp(0, {360, 640});
    frame();
    EXPECT_EQ(pings(), Lines{}) << "the press belonged to the old scene";
    engine().pointerDown(0, {360, 640});
    engine().pointerUp(0, {360, 640});
    frame();
    EXPECT_EQ(pings(), Lines{"there.ping"});
}

// The colour of the first draw command that an object's image makes.
Color drawnColour(const Engine& e, const GameObject& o) {
    for (const DrawCmd& c : e.drawList())
        if (c.source == &o && c.kind == DrawCmd::Kind::Rect) return c.color;
    // Marks the test as failed without leaving it; the caller then compares a default colour.
    ADD_FAILURE() << o.name() << " is not drawn";
    return {};
}

TEST_F(InputTest, PressedAndHoveredInputsAreDrawnDarker) {
    scene("s", [&](SceneBuilder& b) {
        GameObject& plain = input(b, journal, "plain", true, false, {200, 200}, {200, 200});
        plain.add<Image>().color = Color::rgb(0xc8c8c8);
        // An answer card: the tap target rides on a child, the card's image shows the state.
        GameObject& card = b.object("card");
        card.setPosition({500, 600});
        card.setSize({200, 200});
        Image& face = card.add<Image>();
        face.color = Color::rgb(0x646464);
        GameObject& hit = input(b, journal, "hit", false, true, {500, 600}, {200, 200}, &card);
        // The tap target's object has no image of its own, so its hovered and pressed look is sent
        // to the parent's.
        hit.get<TapTarget>()->targetGraphic = &face;
    });
    open("s");
    frame();
    GameObject& plain = harness().object("plain");
    GameObject& card = harness().object("card");
    // Both colours are grey, so one channel is enough. The button's red is 200 / 255 = 0.784 at
    // rest, 0.706 hovered (times 0.9) and 0.612 pressed (times 0.78).
    const float light = 0xc8 / 255.0f, dark = 0x64 / 255.0f;
    struct Case {
        const char* what;
        std::vector<PointerStep> steps;
        float plainR, cardR;  // red channel drawn
    } cases[] = {
        {"at rest", {}, light, dark},
        {"the mouse over a button", {move({200, 200})}, light * 0.9f, dark},
        {"the mouse over the card's target", {move({500, 600})}, light, dark * 0.9f},
        {"the mouse gone", {move({500, 600}), leave()}, light, dark},
        {"pressed", {down({200, 200})}, light * 0.78f, dark},
        {"pressed then slid off: neither", {down({200, 200}), move({500, 600})}, light, dark},
        {"the card pressed", {down({500, 600})}, light, dark * 0.78f},
        {"released: hovered again", {down({200, 200}), up({200, 200})}, light * 0.9f, dark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These cases use pointer 0 alone, and Cancel and Frame steps have no branch here: a new
        // case that needs them needs one added.
        for (const PointerStep& s : c.steps) {
            if (s.op == PointerStep::Down) engine().pointerDown(0, s.at);
            if (s.op == PointerStep::Move) engine().pointerMove(0, s.at);
            if (s.op == PointerStep::Up) engine().pointerUp(0, s.at);
            if (s.op == PointerStep::Leave) engine().pointerLeave(0);
        }
        frame();
        EXPECT_NEAR(drawnColour(engine(), plain).r, c.plainR, 1e-5);
        EXPECT_NEAR(drawnColour(engine(), card).r, c.cardR, 1e-5);
        // Some cases end with the pointer down or hovering. Cancel ends the press without a click,
        // leave ends the hover, and the frame applies both before the next case.
        engine().pointerCancel(0);
        engine().pointerLeave(0);
        frame();
    }
    // A hovered button that stops taking input is drawn at rest.
    engine().pointerMove(0, {200, 200});
    frame();
    // No pointer event follows the lock, so the darker look cannot simply be kept from the last
    // move: it has to go as soon as the button stops taking input.
    plain.get<Button>()->interactable = false;
    frame();
    EXPECT_NEAR(drawnColour(engine(), plain).r, light, 1e-5);
}

}  // namespace
}  // namespace nb::test
