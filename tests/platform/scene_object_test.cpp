// Components are found by the class they were added as, without run-time type information.
#include "platform/scene_object.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

class Timer : public Behaviour {
public:
    using FoundAs = Timer;  // every kind of timer is found as a Timer
    std::string_view className() const override { return "Timer"; }
};
// Inherits FoundAs from Timer, so both class names find it. It overrides no clone(), which the
// copy test relies on to see it left out.
class ShortTimer final : public Timer {
public:
    std::string_view className() const override { return "ShortTimer"; }
};
class Mover final : public Behaviour {
public:
    std::string_view className() const override { return "Mover"; }
    // A newly made Mover carries nothing over from the original, so finding the copy by class
    // cannot depend on clone() having copied anything.
    std::unique_ptr<Component> clone() const override { return std::make_unique<Mover>(); }
};

TEST(ComponentLookup, FindsTheClassAddedTheBaseItNamesAndBehaviours) {
    GameObject o("o", nullptr);
    Text& text = o.add<Text>();
    ShortTimer& timer = o.add<ShortTimer>();
    Mover& mover = o.add<Mover>();

    EXPECT_EQ(o.get<Text>(), &text);
    EXPECT_EQ(o.get<Image>(), nullptr);
    EXPECT_EQ(o.get<ShortTimer>(), &timer);
    EXPECT_EQ(o.get<Timer>(), &timer) << "a subclass is found as the base it names";
    EXPECT_EQ(o.get<Mover>(), &mover);
    // The order of the add() calls above matters: Text, ShortTimer, Mover. Text is no Behaviour,
    // so the timer is the first match here, while a lookup of Component matches Text itself.
    EXPECT_EQ(o.get<Behaviour>(), &timer) << "the first behaviour, in the order added";
    EXPECT_EQ(o.get<Component>(), &text);
    EXPECT_EQ(componentAs<Behaviour>(&text), nullptr);
    EXPECT_EQ(componentAs<Text>(nullptr), nullptr);

    GameObject bare("bare", nullptr);
    EXPECT_EQ(bare.get<Text>(), nullptr);
    EXPECT_EQ(bare.get<Behaviour>(), nullptr);
}

TEST(ComponentLookup, ACopyIsFoundAsItsOriginalHoweverItWasMade) {
    GameObject o("o", nullptr);
    o.add<Mover>();  // its clone() makes a new Mover, not a copy
    o.add<ShortTimer>();
    o.add<Text>().text = "3";

    GameObject copy("copy", nullptr);
    // copy() gives null for a component that cannot be copied, and attach() must not be handed
    // that. Of the three components here the timer is skipped and two reach the copy.
    for (const auto& c : o.components())
        if (auto dup = c->copy()) copy.attach(std::move(dup));
    ASSERT_NE(copy.get<Mover>(), nullptr);
    ASSERT_NE(copy.get<Text>(), nullptr);
    EXPECT_EQ(copy.get<Text>()->text, "3");
    EXPECT_EQ(copy.get<Timer>(), nullptr) << "a timer with no clone() is not copied";
}

}  // namespace
}  // namespace nb
