// The dice spawner: two copies made on creation, before any start handler, each drawn
// x first and then y with the bounds in their fixed order, and one more pair per call.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/generator/spawn_objetcs.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb {
namespace {

// Counts the copies it can see when its own start handler runs.
class StartProbe final : public Behaviour {
public:
    // Stays -1 until the start handler runs, so a probe that never started can't be mistaken for
    // one that started and found no copies.
    int copiesAtStart = -1;
    std::string_view className() const override { return "StartProbe"; }
    void start() override {
        copiesAtStart = 0;
        // Each lookup adds 1 when the name exists, so the result is at most 2 however many copies
        // share a name.
        for (const char* n : {"die0 copy", "die1 copy"}) copiesAtStart += ctx().world.find(n) != nullptr;
    }
};

// Both templates sit far outside the range the copies are drawn from, so a copy left at its
// template's place would fail the position checks. The second one's z of 0.5 also shows that a
// copy ends at z 0 whatever its template had.
constexpr Vec3 kTemplate0{-30, 1, 0};
constexpr Vec3 kTemplate1{-32, -1, 0.5f};

SceneRegistry spawnerScene() {
    SceneRegistry r;
    r.add("Spawn", [](SceneBuilder& b) {
        // The probe is made first, so its start handler is the first of the scene.
        b.object("StartProbe").add<StartProbe>();
        auto& s = b.object("SpawnObjetcs").add<SpawnObjetcs>();
        // The order of this list is the order of `dice`, and so the order of the draws: die0 takes
        // the first x and y, die1 the next two.
        for (auto [name, at] : {std::pair{"die0", kTemplate0}, std::pair{"die1", kTemplate1}}) {
            GameObject& d = b.object(name);
            d.setSpace(Space::World);
            d.setPosition(at);
            d.add<SpriteRenderer>().sprite = "die-4";
            s.dice.push_back(&d);
        }
        b.object("die2").add<SpriteRenderer>();  // not a template: never copied
    });
    return r;
}

// Answers each real draw with its first bound and records both bounds as passed.
class BoundsRandom final : public Random {
public:
    std::vector<std::pair<float, float>> realDraws;
    std::int32_t range(std::int32_t lo, std::int32_t) override { return lo; }
    // The bounds are stored as they arrive, without sorting, so a call that passes the larger one
    // first stays visible in the record.
    float range(float a, float b) override {
        realDraws.emplace_back(a, b);
        return a;
    }
};

// The engine is built by hand here because the test needs its own random source in place of the
// harness's queue.
TEST(SpawnObjetcs, DrawsXThenYWithTheBoundsInTheirOrder) {
    MemoryStore store;
    EventLog events;
    RecordingAds ads(events);
    RecordingAndroid android(events);
    RecordingAudio audio(events);
    CapturedLog log;
    BoundsRandom random;
    const SceneRegistry scenes = spawnerScene();
    Engine e(EngineDeps{store, ads, android, random, log, audio}, scenes, {}, {});
    ASSERT_TRUE(e.loadNow("Spawn"));
    // One copy's draws: x from -0.57 up to 1.26, then y from 2.47 down to -2. The y pair is passed
    // larger bound first, and swapping it would fail the comparison below. Two dice make the pair
    // appear twice, four draws in all.
    const std::vector<std::pair<float, float>> pair{{-0.57f, 1.26f}, {2.47f, -2.0f}};
    std::vector<std::pair<float, float>> twice = pair;
    twice.insert(twice.end(), pair.begin(), pair.end());
    EXPECT_EQ(random.realDraws, twice);
    // Since each draw returns its first bound, both copies land on the same spot, x -0.57 and y
    // 2.47.
    EXPECT_EQ(e.find("die0 copy")->position(), (Vec3{-0.57f, 2.47f, 0}));
    EXPECT_EQ(e.find("die1 copy")->position(), (Vec3{-0.57f, 2.47f, 0}));
}

TEST(SpawnObjetcs, TwoCopiesBeforeAnyStartHandlerAtTheQueuedSpots) {
    const SceneRegistry scenes = spawnerScene();
    Harness h(scenes);
    // Used up in order as die0 x, die0 y, die1 x, die1 y. The last two are the second bounds of
    // their ranges, so the far ends must be accepted too.
    for (double v : {-0.5, 2.0, 1.26, -2.0}) h.random().queue(v);
    h.load("Spawn");
    EXPECT_TRUE(h.random().error().empty()) << h.random().error();
    // Checked before any frame has run, so these copies can come only from the load itself.
    EXPECT_EQ(h.engine().copies("die0"), 1);
    EXPECT_EQ(h.engine().copies("die1"), 1);
    EXPECT_EQ(h.engine().copies("die2"), 0);
    EXPECT_EQ(h.object("die0 copy").position(), (Vec3{-0.5f, 2.0f, 0}));
    EXPECT_EQ(h.object("die1 copy").position(), (Vec3{1.26f, -2.0f, 0}));
    EXPECT_EQ(h.object("die0 copy").get<SpriteRenderer>()->sprite, "die-4");
    h.frame();
    EXPECT_EQ(h.object("StartProbe").get<StartProbe>()->copiesAtStart, 2);
    EXPECT_EQ(h.object("die0").position(), kTemplate0);
    EXPECT_EQ(h.object("die1").position(), kTemplate1);
}

TEST(SpawnObjetcs, EveryCopyLiesWithinTheBoundsAndEachCallAddsAPair) {
    const SceneRegistry scenes = spawnerScene();
    Harness h(scenes);
    h.load("Spawn");
    h.frame();
    auto& spawner = *h.object("SpawnObjetcs").get<SpawnObjetcs>();
    // The handler is called by its name. With the pair made on creation, 500 calls give 501 copies
    // of each die.
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(spawner.call("SpawnObject"));
    EXPECT_EQ(h.engine().copies("die0"), 501);
    EXPECT_EQ(h.engine().copies("die1"), 501);
    int copies = 0;
    for (GameObject* o : h.engine().sceneObjects()) {
        if (o->name() != "die0 copy" && o->name() != "die1 copy") continue;
        ++copies;
        const Vec3 p = o->position();
        // Both ends are included, because a real draw may return either bound.
        EXPECT_TRUE(p.x >= -0.57f && p.x <= 1.26f) << p.x;
        EXPECT_TRUE(p.y >= -2.0f && p.y <= 2.47f) << p.y;
        EXPECT_EQ(p.z, 0.0f);
    }
    // Two dice with 501 copies each. The count also proves that the loop's checks really ran on
    // all of them.
    EXPECT_EQ(copies, 1002);
    EXPECT_EQ(h.object("die0").position(), kTemplate0);
    EXPECT_EQ(h.object("die1").position(), kTemplate1);
}

// This runs the real game scene, where the dice are named dice0 and dice1, instead of the small
// scene above.
TEST(SpawnObjetcs, TheAdTestPanelScattersAPairAndAnotherOnEachPress) {
    SceneRegistry scenes;
    registerGameScenes(scenes);
    Harness h(scenes);
    h.load(scene::AdTestPanel);
    h.frame();
    EXPECT_EQ(h.engine().copies("dice0"), 1);
    EXPECT_EQ(h.engine().copies("dice1"), 1);
    h.engine().click("SpawnObject");
    h.frame();
    EXPECT_EQ(h.engine().copies("dice0"), 2);
    EXPECT_EQ(h.engine().copies("dice1"), 2);
    // Every copy is on camera, inside the table above the buttons.
    for (GameObject* o : h.engine().sceneObjects()) {
        if (o->name() != "dice0 copy" && o->name() != "dice1 copy") continue;
        // The copies are placed in world units, so their positions are converted to reference
        // coordinates before being compared with the table's edges.
        const Vec2 at = h.engine().toReference(o->position());
        EXPECT_TRUE(at.x > 60 && at.x < 660 && at.y > 230 && at.y < 800) << at.x << " " << at.y;
    }
}

}  // namespace
}  // namespace nb
