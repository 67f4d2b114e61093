// What a behaviour needs of its scene: found, or a loud stop that names what is missing.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/required.h"

namespace nb {
namespace {

// Checks lookups that either return a reference to what the scene holds or end the process with a
// message naming the gap. One small scene serves both sides: "Right" has a button, "Bare" has no
// component added.
SceneRegistry oneScene() {
    SceneRegistry r;
    r.add("One", [](SceneBuilder& b) {
        b.object("Right").add<Button>();
        b.object("Bare");
    });
    return r;
}

TEST(Required, FindsWhatTheSceneHolds) {
    SceneRegistry scenes = oneScene();
    Harness h(scenes);
    h.load("One");
    World& world = h.engine();
    // Comparing addresses shows that the very object in the scene is returned, not a copy.
    EXPECT_EQ(&requireObject(world, "Right"), h.find("Right"));
    EXPECT_EQ(&requireComponent<Button>(world, "Right"), h.find("Right")->get<Button>());
    EXPECT_EQ(&requireComponent<Button>(*h.find("Right")), h.find("Right")->get<Button>());
}

TEST(RequiredDeathTest, StopsWithTheObjectAndTheComponentNamed) {
    SceneRegistry scenes = oneScene();
    Harness h(scenes);
    h.load("One");
    World& world = h.engine();
    EXPECT_DEATH(requireObject(world, "Wrong"), "scene fault: no object named \"Wrong\"");
    // The object exists here, so the message has to blame the component and not the object.
    EXPECT_DEATH(requireComponent<TapTarget>(world, "Right"),
                 "scene fault: \"Right\" has no TapTarget");
    EXPECT_DEATH(requireComponent<Text>(*h.find("Bare")), "scene fault: \"Bare\" has no Text");
}

TEST(RequireDeathTest, EvaluatesItsMessageOnlyWhenItFails) {
    int built = 0;
    auto message = [&] {
        ++built;
        return std::string("never shown");
    };
    // The counter stays 0 because a passing check never calls message, so costly texts are fine in
    // it.
    NB_REQUIRE(true, message());
    EXPECT_EQ(built, 0);
    // The leading ^ requires the message to open the line.
    EXPECT_DEATH(NB_REQUIRE(1 + 1 == 3, "arithmetic: " + std::to_string(2)), "^arithmetic: 2\n");
}

}  // namespace
}  // namespace nb
