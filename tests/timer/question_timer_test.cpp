// The question timer on a small rig scene: a stand-in controller that counts lives the way
// the real ones do, the two answer objects, a bar and a fail panel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "game/timer/question_timer.h"
#include "harness/harness.h"

namespace nb {
namespace {

// Each Counter() call leaves two traces, the stored count and a log line, so a test can check the
// final value and the number of calls separately. A missing key counts from 0 and becomes 1.
class CountingController final : public Behaviour, public TimeoutTarget {
public:
    AudioSource* failedSound = nullptr;
    GameObject* Failedpanel = nullptr;
    std::string_view className() const override { return "CountingController"; }
    void Counter() override {
        ctx().prefs.setInt(key::Counter, ctx().prefs.getInt(key::Counter, 0) + 1);
        ctx().log.write("Counter");
    }
    AudioSource* timeoutSound() override { return failedSound; }
    GameObject* timeoutPanel() override { return Failedpanel; }
};

using TimerFactory = std::function<QuestionTimer&(GameObject&)>;

struct Rig {
    TimerFactory makeTimer;
    std::optional<float> maxTime;  // unset: keep the class default
};

// The builder holds the rig by shared_ptr, so it stays valid as long as the registry keeps the
// builder. Loading a scene again runs it again and gives fresh objects with the same timer class
// and maxTime.
SceneRegistry rigScenes(std::shared_ptr<Rig> rig) {
    SceneRegistry r;
    auto build = [rig](SceneBuilder& b) {
        auto answer = [&](const char* name) {
            GameObject& o = b.object(name);
            // The tag starts equal to the name, so a later "Untagged" can only come from the
            // time-out.
            o.setTag(name);
            o.add<TapTarget>();
            o.add<Button>();
        };
        answer("Right");
        answer("Wrong");
        GameObject& panel = b.object("Failedpanel");
        // Hidden at the start, so finding it active later shows that the time-out opened it.
        panel.setActive(false);
        GameObject& sound = b.object("failedSound");
        auto& source = sound.add<AudioSource>();
        GameObject& controllerObject = b.object("CountingController");
        auto& controller = controllerObject.add<CountingController>();
        controller.failedSound = &source;
        controller.Failedpanel = &panel;
        GameObject& bar = b.object("timeBar");
        auto& image = bar.add<Image>();
        image.filled = true;
        GameObject& manager = b.object("Manager");
        QuestionTimer& timer = rig->makeTimer(manager);
        timer.behaviourScript = &controller;
        timer.timeBar = &image;
        // Set while the scene is being built, before the first frame starts the timer and fills
        // timeLeft from maxTime.
        if (rig->maxTime) timer.maxTime = *rig->maxTime;
    };
    // The same objects stand under every play mode's name, so whichever mode scene a timer
    // reloads, it finds the rig there. "Other" is a starting point outside those modes.
    for (const auto& m : kPlayModes) r.add(std::string(m.scene), build);
    r.add("Other", build);
    return r;
}

// Hides the concrete timer class behind the base reference, so tables can hold different timers in
// one column.
template <class T>
TimerFactory factory() {
    return [](GameObject& o) -> QuestionTimer& { return o.add<T>(); };
}

struct Fixture {
    explicit Fixture(TimerFactory f, std::optional<float> maxTime = {})
        : rig(std::make_shared<Rig>(Rig{std::move(f), maxTime})), scenes(rigScenes(rig)), h(scenes) {}
    // Looked up on each call, since a reload builds a new timer and a kept reference would still
    // mean the old one.
    QuestionTimer& timer() { return *h.object("Manager").get<QuestionTimer>(); }
    float fill() { return h.object("timeBar").get<Image>()->fillAmount(); }
    int sounds() {
        int n = 0;
        for (auto& e : h.events().lines()) n += e == "sound failedSound";
        return n;
    }
    // The order of these three members matters: scenes is built from rig and h from scenes, and
    // members are initialised in declaration order.
    std::shared_ptr<Rig> rig;
    SceneRegistry scenes;
    Harness h;
};

constexpr double kFrame = 0.05;

// Frames of kFrame until the time-out step has run (the frame after the bar empties).
void runToTimeOut(Fixture& f) {
    // isOverBar() stays true while the timer counts and turns false in the time-out step. The cap
    // of 400 frames is 20 s of game time, well past the longest default of 7 s, so a timer that
    // never ends fails the assertion instead of hanging the test.
    for (int i = 0; i < 400 && f.timer().isOverBar(); ++i) f.h.frame(kFrame);
    ASSERT_FALSE(f.timer().isOverBar());
}

struct TimeOutCase {
    int counter;  // -1: key missing
    bool failPanel;
    int after;
};
void PrintTo(const TimeOutCase& c, std::ostream* os) {
    *os << "Counter " << (c.counter < 0 ? std::string("missing") : std::to_string(c.counter));
}

class TimeOutTable : public ::testing::TestWithParam<std::tuple<TimeOutCase, bool>> {};

TEST_P(TimeOutTable, OneSoundOneCounterOneScheduledHandler) {
    const auto [c, buttonVariant] = GetParam();
    Fixture f(buttonVariant ? factory<TimerScript2X>() : factory<TimeScript2X>());
    // A case of -1 writes nothing, which tests the missing key; it must end at 1, just as a stored
    // 0 does.
    if (c.counter >= 0) f.h.store().setInt(key::Counter, c.counter);
    f.h.load(scene::DoubleIt);
    runToTimeOut(f);
    // The fallback of -99 keeps a key that was never written from passing as a real count.
    EXPECT_EQ(f.h.store().getInt(key::Counter, -99), c.after);
    EXPECT_EQ(f.sounds(), 1);

    // However many frames follow, nothing of the step repeats.
    const float reload = buttonVariant ? 0.2f : 0.4f;
    // The count after the step picks the branch: 3 or more opens the fail panel and loads nothing,
    // less reloads the scene. A stored 2 becomes 3 and gets the panel, while a stored 1 becomes 2
    // and reloads.
    if (c.failPanel) {
        f.h.frame(kFrame);
        EXPECT_TRUE(f.h.object("Failedpanel").activeSelf());
        f.h.run(3, kFrame);
        EXPECT_FALSE(f.h.engine().pendingLoad().has_value());
        EXPECT_EQ(f.h.store().getInt(key::Counter), c.after);
        EXPECT_EQ(f.sounds(), 1);
    } else {
        // Stops just short of the delay, then steps just past it. With 0.4 s, 0.39 s have run here
        // and no load may be pending; 0.03 s more makes 0.42 s, and the reload must have happened.
        // With 0.2 s the two points are 0.19 s and 0.22 s.
        f.h.run(reload - 0.01, 0.01);
        EXPECT_FALSE(f.h.engine().pendingLoad().has_value());
        f.h.run(0.03, 0.01);
        // The reload took effect: a fresh timer counts again.
        EXPECT_TRUE(f.h.object("Manager").get<QuestionTimer>()->isOverBar());
        EXPECT_EQ(f.h.store().getInt(key::Counter), c.after);
    }
    int counterLines = 0;
    // Counts the calls themselves, which the stored value alone would not show.
    for (auto& l : f.h.log().lines()) counterLines += l == "Counter";
    EXPECT_EQ(counterLines, 1);
    int shakes = 0;
    for (auto& e : f.h.events().lines()) shakes += e == "shake";
    EXPECT_EQ(shakes, 1) << "the scheduled handler shakes once (the stand-in controller does not)";
}

// Six counts for both variants make twelve cases, with the edge between reload and fail panel
// lying between stored counts 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Counter, TimeOutTable,
    ::testing::Combine(::testing::Values(TimeOutCase{-1, false, 1}, TimeOutCase{0, false, 1},
                                         TimeOutCase{1, false, 2}, TimeOutCase{2, true, 3},
                                         TimeOutCase{3, true, 4}, TimeOutCase{5, true, 6}),
                       ::testing::Bool()));

TEST(QuestionTimer, BarDrainsOnGameTimeAndNeverShowsLessThanEmpty) {
    Fixture f(factory<TimerScript>());
    f.h.load(scene::Add);
    f.h.frame(0.25);  // start: timeLeft = 5, then 0.25 s counted
    f.h.frame(0.25);
    f.h.frame(0.25);
    // Four frames of 0.25 s make 1 s, so 4 of 5 s remain and the fill is 4 / 5 = 0.8.
    f.h.frame(0.25);
    EXPECT_NEAR(f.fill(), 0.8f, 1e-5);
    f.h.engine().setTimeScale(0);
    // Ten seconds of real frames, twice the whole bar, so a timer reading real time would have run
    // out here.
    f.h.run(10, 0.1);
    EXPECT_NEAR(f.fill(), 0.8f, 1e-5) << "time scale 0 holds the bar";
    EXPECT_TRUE(f.timer().isOverBar());
    f.h.engine().setTimeScale(1);
    // Frames of 0.3 s stay below the 1/3 s limit on game time per frame, so they count in full.
    for (int i = 0; i < 13; ++i) f.h.frame(0.3);  // 4 - 3.9 = 0.1 left
    EXPECT_NEAR(f.timer().timeLeft(), 0.1f, 1e-4);
    EXPECT_TRUE(f.timer().isOverBar());
    f.h.frame(0.3);  // the last counting frame overshoots below 0
    // 0.1 - 0.3 leaves about -0.2 in timeLeft, while the fill must be exactly 0 and not a negative
    // share.
    EXPECT_LT(f.timer().timeLeft(), 0);
    EXPECT_EQ(f.fill(), 0.0f);
    EXPECT_TRUE(f.timer().isOverBar()) << "the step follows the empty bar by one frame";
    EXPECT_EQ(f.h.store().getInt(key::Counter), 0);
    f.h.frame(0.3);
    EXPECT_FALSE(f.timer().isOverBar());
    EXPECT_EQ(f.h.store().getInt(key::Counter), 1);
}

TEST(QuestionTimer, MaxTimeZeroOrBelowTimesOutOnTheFirstFrameWithoutTouchingTheBar) {
    for (float maxTime : {0.0f, -2.0f}) {
        Fixture f(factory<TimerScript>(), maxTime);
        f.h.load(scene::Add);
        // A marker value set before the first frame: if the timer wrote the bar at all, 0.5 would
        // not survive.
        f.h.object("timeBar").get<Image>()->setFillAmount(0.5f);
        f.h.frame(kFrame);
        EXPECT_FALSE(f.timer().isOverBar()) << maxTime;
        EXPECT_EQ(f.fill(), 0.5f) << maxTime;
        EXPECT_EQ(f.h.store().getInt(key::Counter), 1) << maxTime;
    }
}

TEST(QuestionTimer, ClassDefaultsAndTapVariantBlocking) {
    struct Row {
        TimerFactory make;
        std::string_view scene;
        float maxTime;
    };
    const Row rows[] = {
        {factory<TimerScript>(), scene::Add, 5},
        {factory<TimerScript1>(), scene::Add2, 5},
        {factory<TimeScript2X>(), scene::DoubleIt, 5},
        {factory<TimerScript2X>(), scene::DoubleIt, 5},
        {factory<TimeScript3X>(), scene::TripleIt, 5},
        {factory<TimeScriptInverse>(), scene::InverseIt, 5},
        {factory<TimeScriptNextNumber>(), scene::NextNumber, 5},
        {factory<TimeScriptNextAvarage>(), scene::Average, 7},
    };
    for (const auto& row : rows) {
        Fixture f(row.make);
        // Starting in a scene that is no timer's own makes the reload's target visible. From its
        // own scene, reloading the current scene would look the same.
        f.h.load("Other");
        f.h.frame(kFrame);
        EXPECT_EQ(f.timer().maxTime, row.maxTime) << f.timer().className();
        runToTimeOut(f);
        // The variants block further answers in different ways. The button variant makes the
        // Button non-interactable and clears the tag but leaves TapTarget enabled; the others
        // disable TapTarget and leave the Button and the tag alone.
        const bool button = f.timer().row().buttonVariant;
        for (const char* name : {"Right", "Wrong"}) {
            GameObject& o = f.h.object(name);
            EXPECT_EQ(o.get<TapTarget>()->enabled, button) << f.timer().className() << name;
            EXPECT_EQ(o.get<Button>()->interactable, !button) << f.timer().className() << name;
            EXPECT_EQ(o.tag(), button ? "Untagged" : name) << f.timer().className() << name;
        }
        // The reload goes to the timer's own mode scene.
        f.h.run(0.5, 0.01);
        // The 0.5 s just run outlast both reload delays, 0.2 s and 0.4 s. The count went from
        // missing to 1, so the reload branch applies.
        EXPECT_EQ(f.h.engine().sceneName(), row.scene) << f.timer().className();
    }
}

TEST(QuestionTimer, TheAverageTimerCountsSevenSeconds) {
    Fixture f(factory<TimeScriptNextAvarage>());
    f.h.load(scene::Average);
    f.h.run(6.9, 0.1);
    EXPECT_TRUE(f.timer().isOverBar());
    // These frames reach 7.0, 7.1 and 7.2 s, which leaves room for the bar to empty and for the
    // step that follows one frame later.
    f.h.run(0.3, 0.1);
    EXPECT_FALSE(f.timer().isOverBar());
}

TEST(QuestionTimer, ADestroyedTimerDoesNothingMoreAndKeepsItsFill) {
    Fixture f(factory<TimerScript>());
    // With a stored 1, a time-out would raise the count to 2 and reload, so both checks below
    // would notice one.
    f.h.store().setInt(key::Counter, 1);
    f.h.load(scene::Add);
    f.h.run(2, 0.1);
    const float fill = f.fill();
    // Removed after 2 of its 5 s. The 10 s that follow would have carried a live timer well past
    // its end.
    f.h.object("Manager").removeFirst<QuestionTimer>();
    f.h.run(10, 0.1);
    EXPECT_EQ(f.fill(), fill);
    EXPECT_EQ(f.h.store().getInt(key::Counter), 1);
    EXPECT_EQ(f.sounds(), 0);
    EXPECT_EQ(f.h.engine().sceneName(), scene::Add);
    EXPECT_FALSE(f.h.engine().pendingLoad().has_value());
}

TEST(QuestionTimer, RemovedDuringTheTimeOutDropsWhatItScheduled) {
    // A target that ends the timer from Counter(), as the level scene's adapter does.
    class Ender final : public Behaviour, public TimeoutTarget {
    public:
        GameObject* manager = nullptr;
        AudioSource* sound = nullptr;
        std::string_view className() const override { return "Ender"; }
        // Removes the timer while its own time-out step is still calling this method, so the step
        // has to cope with its component going away midway. The stored count is left as it is.
        void Counter() override { manager->removeFirst<QuestionTimer>(); }
        AudioSource* timeoutSound() override { return sound; }
        GameObject* timeoutPanel() override { return nullptr; }
    };
    SceneRegistry scenes;
    scenes.add("Add", [](SceneBuilder& b) {
        for (const char* n : {"Right", "Wrong"}) {
            auto& o = b.object(n);
            o.add<TapTarget>();
            o.add<Button>();
        }
        auto& sound = b.object("failedSound").add<AudioSource>();
        auto& manager = b.object("Manager");
        auto& ender = b.object("Ender").add<Ender>();
        ender.manager = &manager;
        ender.sound = &sound;
        auto& timer = manager.add<TimerScript>();
        timer.behaviourScript = &ender;
        timer.timeBar = &b.object("timeBar").add<Image>();
        // A maxTime of 0 brings the time-out on the first frame, so one frame is enough to reach
        // Ender's Counter().
        timer.maxTime = 0;
    });
    Harness h(scenes);
    h.store().setInt(key::Counter, 5);  // both branches would run if the count moved
    h.load("Add");
    h.frame(kFrame);
    EXPECT_EQ(h.find("Manager")->get<QuestionTimer>(), nullptr);
    // One second is longer than either reload delay, so a handler that outlived the timer would
    // have come due by now.
    h.run(1, 0.05);
    EXPECT_EQ(h.engine().scheduler().pending(), 0u);
    EXPECT_FALSE(h.engine().pendingLoad().has_value());
}

}  // namespace
}  // namespace nb
