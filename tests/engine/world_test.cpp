// Copies of objects and finding objects by name.
#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Checks what instantiate() carries over from an object and how find() chooses between objects of
// the same name. The fixture builds a die with one of each component the tests compare, a child
// with its own probe, and a holder above it that is moved off the origin. Most tests copy that die
// and compare the copy with the original through the harness. The journal is emptied once the
// scene has started, so what is read later comes from the copy or from the inputs sent to it.
class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        scene("s", [this](SceneBuilder& b) {
            Probe& target = probeOn(b, journal, "target");
            GameObject& holder = b.object("holder");
            // Moves the die's world position to (3, 4, 0) while its local one stays (2, 3, 0), so
            // a copy that took over only the local position would be caught.
            holder.setPosition({1, 1, 0});
            GameObject& die = b.object("die", &holder);
            die.setSpace(Space::World);
            die.setLayer(Layer::World);
            die.setTag("Dice");
            die.setLocalPosition({2, 3, 0});
            die.setLocalScale({0.5f, 0.5f, 1});
            die.setSize({1, 1});
            SpriteRenderer& sr = die.add<SpriteRenderer>();
            sr.sprite = "die-3";
            sr.tint = Color::rgb(0x808080);
            die.add<Image>().setFillAmount(0.5f);
            die.add<Text>().text = "3";
            bindClick(die.add<Button>(), target, "ping");
            bindTap(die.add<TapTarget>(), target, "act");
            die.add<AudioSource>().clip = "tap";
            GameObject& pip = b.object("pip", &die);
            pip.setLocalPosition({0.1f, 0, 0});
            pip.add<Text>().text = "pip";
            pip.add<Probe>("pip probe", journal);
        });
        open("s");
        frame();
        journal.take();
    }
    GameObject& copyOfDie() { return engine().instantiate(harness().object("die")); }
};

TEST_F(WorldTest, CopyCarriesComponentsAndChildren) {
    GameObject& die = harness().object("die");
    GameObject& copy = copyOfDie();
    EXPECT_NE(&copy, &die);
    EXPECT_EQ(copy.parent(), nullptr) << "copies go to the scene's root";
    // The copy has no parent to add the holder's offset, so it can only match in world space if it
    // was placed at (3, 4, 0).
    EXPECT_EQ(copy.position(), die.position());
    EXPECT_EQ(copy.localScale(), die.localScale());
    EXPECT_EQ(copy.tag(), "Dice");
    EXPECT_EQ(copy.space(), Space::World);
    EXPECT_EQ(copy.layer(), Layer::World);
    EXPECT_EQ(copy.size().x, 1);

    // The assertions on pointers end the test when a component is missing, before the next line
    // would read through a null.
    ASSERT_NE(copy.get<SpriteRenderer>(), nullptr);
    EXPECT_EQ(copy.get<SpriteRenderer>()->sprite, "die-3");
    EXPECT_FLOAT_EQ(copy.get<SpriteRenderer>()->tint.r, 0x80 / 255.0f);
    ASSERT_NE(copy.get<Image>(), nullptr);
    EXPECT_FLOAT_EQ(copy.get<Image>()->fillAmount(), 0.5f);
    ASSERT_NE(copy.get<Text>(), nullptr);
    EXPECT_EQ(copy.get<Text>()->text, "3");
    ASSERT_NE(copy.get<AudioSource>(), nullptr);
    EXPECT_EQ(copy.get<AudioSource>()->clip, "tap");
    ASSERT_NE(copy.get<Button>(), nullptr);
    ASSERT_NE(copy.get<TapTarget>(), nullptr);

    ASSERT_EQ(copy.children().size(), 1u);
    GameObject& pip = *copy.children()[0];
    EXPECT_EQ(pip.name(), "pip");
    // A child keeps its local position, since its parent was copied along with it; only the root
    // of the copy has to make up for a lost parent.
    EXPECT_EQ(pip.localPosition(), harness().object("pip").localPosition());
    EXPECT_EQ(pip.getInChildren<Text>()->text, "pip");
    EXPECT_EQ(copy.get<Probe>(), nullptr) << "the copy's own root has no probe";
    ASSERT_NE(pip.get<Probe>(), nullptr);
    // No frame has run since the copy was made, so awake must come from within instantiate(). The
    // probe's name gains " copy", which tells its lines from the original's.
    EXPECT_EQ(journal.take(), (Lines{"pip probe copy.awake"}));

    // The copy is its own: changing it leaves the original alone.
    copy.get<SpriteRenderer>()->sprite = "die-5";
    copy.get<Text>()->text = "5";
    EXPECT_EQ(die.get<SpriteRenderer>()->sprite, "die-3");
    EXPECT_EQ(die.get<Text>()->text, "3");
    // Each image has a lifetime of its own. If the two shared one, whoever watches the original
    // could not tell when it is gone as long as the copy lives.
    EXPECT_NE(copy.get<Image>()->lifetime().lock(), die.get<Image>()->lifetime().lock());
}

// The bindings are copied with their target: both calls arrive at the probe named "target", which
// was not copied itself.
TEST_F(WorldTest, CopiedInputsCallWhatTheOriginalCalls) {
    GameObject& copy = copyOfDie();
    // Inputs are sent by name, so the copy needs a name that no other object has.
    copy.setName("copied die");
    frame();
    journal.take();
    engine().click("copied die");
    engine().tap("copied die");
    frame();
    EXPECT_EQ(filtered({"ping", "act"}), (Lines{"target.ping", "target.act"}));
    EXPECT_EQ(engine().selected(), &copy);
}

TEST_F(WorldTest, CopiesAreCountedByTheOriginalsName) {
    EXPECT_EQ(engine().copies("die"), 0);
    copyOfDie();
    GameObject& second = copyOfDie();
    EXPECT_EQ(engine().copies("die"), 2);
    EXPECT_EQ(engine().copies("pip"), 0) << "children come along, they are not counted";
    // A copy of a copy counts under the name of the object it was made from, here the second
    // copy's, so the die's count stays at 2.
    engine().instantiate(second);
    EXPECT_EQ(engine().copies("die"), 2);
    EXPECT_EQ(engine().copies(second.name()), 1);
}

TEST_F(WorldTest, CopyKeepsTheOriginalsOwnActiveFlag) {
    harness().object("holder").setActive(false);
    GameObject& copy = copyOfDie();
    EXPECT_TRUE(copy.activeInHierarchy()) << "the original was only hidden by its parent";
    frame();
    // The holder hides the die and its child, so what is drawn here has to come from the copy at
    // the root.
    ASSERT_FALSE(engine().drawList().empty());
    // With the holder active again, only the die's own flag can make the next copy inactive.
    harness().object("holder").setActive(true);
    harness().object("die").setActive(false);
    GameObject& hidden = copyOfDie();
    EXPECT_FALSE(hidden.activeSelf());
}

// An active object wins over an inactive one that comes earlier, and scene order decides among
// equals. Switching off the current winner each time walks through the choices: the child, the
// later root, then the inactive first one.
TEST_F(WorldTest, FindPrefersActiveObjectsThenSceneOrder) {
    scene("names", [](SceneBuilder& b) {
        b.object("X").setActive(false);                     // 1: inactive, first
        GameObject& parent = b.object("parent");            //
        b.object("X", &parent).setTag("child");              // 2: active, a child
        b.object("X").setTag("root");                        // 3: active, later root
        b.object("only hidden").setActive(false);
        GameObject& off = b.object("off");
        off.setActive(false);
        b.object("under off", &off);
    });
    engine().load("names");
    frame();
    ASSERT_NE(engine().find("X"), nullptr);
    EXPECT_EQ(engine().find("X")->tag(), "child");
    engine().find("X")->setActive(false);
    EXPECT_EQ(engine().find("X")->tag(), "root");
    engine().find("X")->setActive(false);
    EXPECT_FALSE(engine().find("X")->activeSelf()) << "with none active, the first inactive";
    // The first X was never given a tag, so the default tag shows that it is the one found.
    EXPECT_EQ(engine().find("X")->tag(), "Untagged");
    ASSERT_NE(engine().find("only hidden"), nullptr);
    // Its own flag is still on and only its parent is off. As with an object switched off itself,
    // find() falls back to it when no active one has the name.
    ASSERT_NE(engine().find("under off"), nullptr);
    EXPECT_EQ(engine().find("nobody"), nullptr);
    EXPECT_EQ(engine().find("Main Camera"), &engine().mainCamera());
}

}  // namespace
}  // namespace nb::test
