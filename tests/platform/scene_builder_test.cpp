// Scene bindings and run-once calls to handlers the target lacks are building faults: they
// stop with a line naming the class and the handler, at binding time, not at the first tap.
#include <gtest/gtest.h>

#include "game/levels/call_on_start.h"
#include "harness/harness.h"
#include "platform/scene_builder.h"

namespace nb {
namespace {

// className() supplies the name printed in the fault lines below, so the expected messages depend
// on it. "Go" is the one handler exposed, which leaves "Stop", "go" and "Gone" missing.
class Target final : public Behaviour {
public:
    int calls = 0;
    Target() { expose("Go", [this] { ++calls; }); }
    std::string_view className() const override { return "Target"; }
};

TEST(Bindings, ABoundHandlerRunsOnClickAndTap) {
    GameObject o("o", nullptr);
    auto& target = o.add<Target>();
    auto& button = o.add<Button>();
    auto& tap = o.add<TapTarget>();
    bindClick(button, target, "Go");
    bindTap(tap, target, "Go");
    button.onClick.fire();
    tap.onTap.fire();
    EXPECT_EQ(target.calls, 2);
}

TEST(BindingsDeathTest, AMissingHandlerStopsWhenTheSceneIsBuilt) {
    GameObject o("o", nullptr);
    auto& target = o.add<Target>();
    auto& button = o.add<Button>();
    auto& tap = o.add<TapTarget>();
    // The ^ ties the message to the start of the dying process's error output, so nothing may be
    // printed before it.
    EXPECT_DEATH(bindClick(button, target, "Stop"), "^scene fault: Target has no handler Stop\n");
    // Differs from "Go" in case alone: handler names must match exactly.
    EXPECT_DEATH(bindTap(tap, target, "go"), "^scene fault: Target has no handler go\n");
}

TEST(CallOnStartDeathTest, AMissingHandlerOrTargetStopsAtSceneStart) {
    for (auto [handler, message] :
         {std::pair{"Gone", "scene fault: Target has no handler Gone"},
          std::pair{"", "scene fault: CallOnStart has no target for "}}) {
        SceneRegistry r;
        // A lambda cannot capture a structured binding in C++17, so the handler goes into a string
        // of its own first.
        const std::string h(handler);
        r.add("One", [h](SceneBuilder& b) {
            auto& target = b.object("Target").add<Target>();
            auto& call = b.object("Call").add<CallOnStart>();
            call.handler = h;
            // The empty handler leaves the target unset and meets the missing-target fault; "Gone"
            // has a target and lacks just the handler.
            if (!h.empty()) call.target = &target;
        });
        Harness game(r);
        game.load("One");
        EXPECT_DEATH(game.frame(), message);
    }
}

TEST(EngineDeathTest, LoadingASceneThatWasNeverRegisteredStops) {
    SceneRegistry r;
    r.add("One", [](SceneBuilder& b) { b.object("Only"); });
    Harness game(r);
    game.load("One");
    // The unknown name must not stop the program here, outside EXPECT_DEATH; the fault belongs to
    // the next frame.
    game.engine().load("Nowhere");
    EXPECT_DEATH(game.frame(), "engine: no scene named \"Nowhere\"");
}

}  // namespace
}  // namespace nb
