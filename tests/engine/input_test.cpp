// Taps and clicks by name, pointer taps by position, and the back key.
#include "tests/engine/probe.h"

namespace nb::test {
namespace {

class InputTest : public EngineTest {
protected:
    // An object with its own probe whose "ping" is bound to a button, a tap target or both.
    static GameObject& input(SceneBuilder& b, Journal& j, const std::string& name, bool button,
                             bool tap, Vec3 pos = {}, Vec2 size = {100, 100},
                             GameObject* parent = nullptr) {
        GameObject& o = b.object(name, parent);
        o.setPosition(pos);
        o.setSize(size);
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
    journal.take();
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
        live.get<Probe>()->id = "live";
    });
    open("s");
    frame();
    engine().tap("Right");
    engine().click("Right");
    frame();
    EXPECT_EQ(pings(), (Lines{"live.ping", "live.ping"}));
    EXPECT_EQ(selected(), &harness().object("Right"));
    EXPECT_TRUE(selected()->activeSelf());
}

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
            die.setLocalScale({2, 2, 1});
        });
        open("s");
        frame();
        journal.take();
    }
    Lines tapAt(Vec2 p) {
        journal.take();
        engine().pointerTap(p);
        frame();
        return pings();
    }
};

TEST_F(PointerTest, TopmostInputUnderThePointFires) {
    const Vec2 die = engine().toReference({-2, -3, 0});
    const float unit = engine().pixelsPerWorldUnit();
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
    EXPECT_EQ(tapAt({250, 200}), Lines{"back.ping"});
    harness().object("die").setActive(false);
    EXPECT_EQ(tapAt(engine().toReference({-2, -3, 0})), Lines{});
}

}  // namespace
}  // namespace nb::test
