// Practice on its real scene: any mode at any size without lives or score, the worked answer
// after a miss, the summary of each round of ten with the misses to try again, the three
// paces, and nothing written to the preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/practice_controller.h"
#include "tests/play/play_harness.h"

namespace nb {
namespace {

using testing::gameScenes;
using testing::diceShown;
using testing::queue;

struct Practice : ::testing::Test {
    // Nothing is loaded yet, so a test can first queue draws, set a seed or set the clock, and
    // then call open().
    Practice() : h(gameScenes()) {}
    void open() {
        h.load(scene::Practice);
        h.frame();
    }
    PracticeController& controller() { return *h.object("PracticeController").get<PracticeController>(); }
    // Read from the Right card's TapTarget: it is enabled only while an answer is accepted, so
    // this is false on the worked answer, in the wait after a right answer and behind the summary.
    bool asking() { return h.object("Right").get<TapTarget>()->enabled; }
    Harness h;
};

// Faces 3 and 5, their copies, offset -1, slots 1 and 1: 8 on the right slot, 7 on the left.
constexpr std::initializer_list<double> kThreeAndFive = {2, 4, 0.5, 1.0, -0.5, 2.0, -1, 1, 1};

TEST_F(Practice, StartsOnTheSumWithTwoDiceAndNoClock) {
    // Queue before open(): the first question is drawn while the scene loads and runs its first
    // frame. The face draws count from zero, so 2 and 4 give die-3 and die-5, and the offset -1
    // makes the wrong answer 8 - 1 = 7.
    queue(h, kThreeAndFive);
    open();
    EXPECT_EQ(h.text("setupText"), "SUM \xc2\xb7 2 DICE \xc2\xb7 NO CLOCK");
    EXPECT_EQ(h.text("ModeName"), "SUM");
    EXPECT_EQ(h.text("Prompt"), "Tap the sum of the pips");
    EXPECT_EQ(h.text("RightText"), "8");
    EXPECT_EQ(h.text("Wrongtext"), "7");
    EXPECT_EQ(diceShown(h.engine()), (std::vector<std::string>{"die-3", "die-5"}));
    EXPECT_FALSE(h.object("slider").activeInHierarchy()) << "no clock, no bar";
    EXPECT_EQ(h.text("progressText"), "1 of 10");
    // Far longer than the 8 s of the slowest clock tested below.
    h.run(60);
    EXPECT_TRUE(asking()) << "a minute later the question still waits";
    EXPECT_FALSE(h.object("workedPanel").activeInHierarchy());
}

TEST_F(Practice, AMissShowsTheWorkedAnswerBesideTheDiceUntilATapAnywhere) {
    queue(h, kThreeAndFive);
    open();
    h.engine().tap("Wrong");
    h.frame();
    EXPECT_TRUE(h.object("workedPanel").activeInHierarchy());
    EXPECT_EQ(h.text("workedHeading"), "NOT QUITE");
    EXPECT_EQ(h.text("workedAnswer"), "3 + 5 = 8");
    EXPECT_EQ(diceShown(h.engine()), (std::vector<std::string>{"die-3", "die-5"})) << "the dice stay";
    h.run(5);
    EXPECT_TRUE(h.object("workedPanel").activeInHierarchy()) << "it waits for the player";

    // A tap where the right answer's card is goes on; it answers nothing.
    const Engine::RefBox right = h.engine().referenceBox(h.object("Right"));
    // The hit test finds goOn at the centre of the Right card, so the panel's cover lies on top of
    // it and the tap cannot reach the card.
    EXPECT_EQ(h.engine().hitTest(right.centre), h.find("goOn"));
    // Tapped by position rather than by name, so that whatever is on top gets it.
    h.engine().pointerTap(right.centre);
    h.frame();
    EXPECT_FALSE(h.object("workedPanel").activeInHierarchy());
    EXPECT_EQ(h.text("progressText"), "2 of 10");
    EXPECT_TRUE(asking());
    EXPECT_EQ(diceShown(h.engine()).size(), 2u) << "the last question's dice are gone";
    // One mark alone: the tap that closed the panel was not taken as an answer to the old question
    // or the new one.
    EXPECT_EQ(controller().record().marks, "W");
}

TEST_F(Practice, ARightAnswerSaysSoWithTheWorkingAndGoesOn) {
    queue(h, kThreeAndFive);
    open();
    h.engine().tap("Right");
    h.frame();
    EXPECT_EQ(h.text("Prompt"), "Right! 3 + 5 = 8");
    // Answers are shut off during the wait, so a second tap cannot count twice.
    EXPECT_FALSE(asking());
    h.run(PracticeController::kNextWait + 0.05);
    EXPECT_EQ(h.text("Prompt"), "Tap the sum of the pips");
    EXPECT_EQ(h.text("progressText"), "2 of 10");
    EXPECT_TRUE(asking());
}

TEST_F(Practice, EachRoundOfTenEndsInASummaryAndTheMissesCanBeTriedAgain) {
    // Seeded, not queued: the questions are left to the generator but are the same on each run,
    // and the test notes the dice of those it misses.
    h.random().seed(11);
    open();
    // Right, except the 2nd, 5th and 9th; six answers after about a second, four after three.
    const std::vector<bool> rightOnes{true, false, true, true, false, true, true, true, false, true};
    std::vector<std::vector<std::string>> missedDice;
    std::vector<std::string> missedRight;
    for (std::size_t i = 0; i < rightOnes.size(); ++i) {
        SCOPED_TRACE(i);
        h.run(i < 6 ? 1.0 : 3.0);
        if (rightOnes[i]) {
            h.engine().tap("Right");
            h.run(PracticeController::kNextWait + 0.05);
        } else {
            // Noted before the tap, while the question is still open, to compare with the retry
            // round.
            missedDice.push_back(diceShown(h.engine()));
            missedRight.push_back(h.text("RightText"));
            h.engine().tap("Wrong");
            h.frame();
            // A miss waits on its panel and does not go on by itself as a right answer does, hence
            // the click here in place of a timed run.
            h.engine().click("goOn");
            h.frame();
        }
    }
    ASSERT_TRUE(h.object("summaryPanel").activeInHierarchy());
    EXPECT_EQ(h.text("summaryScore"), "7 right, 3 wrong");
    // Six answers took a second (and a frame or three), four took three seconds.
    const std::string time = h.text("summaryTime");
    ASSERT_EQ(time.rfind("Median answer time ", 0), 0u) << time;
    // The number starts after the 19 characters of the heading, and stod() stops at the space
    // before the "s". With six of ten answers near 1 s, both middle values are near 1 s; the mean
    // would be about 1.8 s, so this tells the two apart.
    EXPECT_NEAR(std::stod(time.substr(19)), 1.0, 0.11) << time;
    EXPECT_EQ(time.substr(time.size() - 2), " s");
    EXPECT_EQ(h.text("summaryMissedHeading"), "MISSED:");
    for (int i = 0; i < 3; ++i) {
        const std::string worked = h.text("summaryMissed" + std::to_string(i));
        // The worked line ends in the answer, as in "3 + 5 = 8", so the right answer noted earlier
        // is looked for after the equals sign, in the order the questions were missed.
        EXPECT_NE(worked.find("= " + missedRight[std::size_t(i)]), std::string::npos) << worked;
    }
    EXPECT_FALSE(h.object("summaryMissed3").activeInHierarchy());
    EXPECT_FALSE(asking()) << "no question behind the summary";

    // The same three questions again, with the same dice.
    h.engine().click("retryMissed");
    h.frame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The retry round is as long as the list of misses, not ten.
        EXPECT_EQ(h.text("progressText"), std::to_string(i + 1) + " of 3");
        EXPECT_EQ(diceShown(h.engine()), missedDice[std::size_t(i)]);
        EXPECT_EQ(h.text("RightText"), missedRight[std::size_t(i)]);
        h.engine().tap("Right");
        h.run(PracticeController::kNextWait + 0.05);
    }
    ASSERT_TRUE(h.object("summaryPanel").activeInHierarchy());
    EXPECT_EQ(h.text("summaryScore"), "3 right, 0 wrong");
    EXPECT_EQ(h.text("summaryMissedHeading"), "Nothing missed. Well done!");
    // With nothing missed there is no round to retry, so the button is hidden and keepGoing starts
    // a normal round of ten.
    EXPECT_FALSE(h.object("retryMissed").activeInHierarchy());
    h.engine().click("keepGoing");
    h.frame();
    EXPECT_EQ(h.text("progressText"), "1 of 10");
    EXPECT_TRUE(asking());
}

TEST_F(Practice, EachPaceGivesItsClock) {
    struct Case {
        const char* pace;
        const char* mode;
        float seconds;
        const char* choice;
    };
    // The relaxed pace is 8 s, while the mode's clock follows the chosen mode: 5 s for the sum and
    // 7 s for the average.
    const Case cases[] = {
        {"paceRelaxed", "pickAdd", 8, "SUM \xc2\xb7 2 DICE \xc2\xb7 8 S CLOCK"},
        {"paceModeClock", "pickAdd", 5, "SUM \xc2\xb7 2 DICE \xc2\xb7 5 S CLOCK"},
        {"paceModeClock", "pickAvarage", 7, "AVERAGE \xc2\xb7 2 DICE \xc2\xb7 7 S CLOCK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pace + std::string(" ") + c.mode);
        // A new game for each case, because the choice lasts for the session and would carry over.
        Harness g(gameScenes());
        g.load(scene::Practice);
        g.frame();
        g.engine().click("openSetup");
        g.frame();
        EXPECT_TRUE(g.engine().held()) << "no clock runs while choosing";
        g.engine().click(c.mode);
        g.engine().click(c.pace);
        g.engine().click("practiceStart");
        g.frame();
        EXPECT_FALSE(g.engine().held());
        EXPECT_EQ(g.text("setupText"), c.choice);
        ASSERT_TRUE(g.object("slider").activeInHierarchy());
        g.run(c.seconds / 2);
        // The margin of 0.02 is 0.1 s on the 5 s clock, which leaves room for the frame already
        // run after the start.
        EXPECT_NEAR(g.object("timeBar").get<Image>()->fillAmount(), 0.5f, 0.02f);
        // Stops about 0.1 s short of the end, at 7.9 s of an 8 s clock; the 0.2 s that follows
        // crosses it.
        g.run(c.seconds / 2 - 0.1);
        EXPECT_FALSE(g.object("workedPanel").activeInHierarchy());
        g.run(0.2);
        EXPECT_TRUE(g.object("workedPanel").activeInHierarchy());
        EXPECT_EQ(g.text("workedHeading"), "TIME'S UP");
        // A question that timed out takes no late answer.
        EXPECT_FALSE(g.object("Right").get<TapTarget>()->enabled);
    }
}

TEST_F(Practice, TheClockWaitsOnThePauseCard) {
    open();
    h.engine().click("openSetup");
    h.engine().click("paceRelaxed");
    h.engine().click("practiceStart");
    h.frame();
    h.run(4);
    h.engine().click("pauseButton");
    h.frame();
    // If the pause counted, 4 + 30 s would be well past the 8 s clock.
    h.run(30);
    h.engine().click("resumeButton");
    h.frame();
    // 4 + 3.5 = 7.5 s of play, still inside the clock; the next second makes 8.5 s and ends it.
    h.run(3.5);
    EXPECT_FALSE(h.object("workedPanel").activeInHierarchy()) << "8 s of play have not passed";
    h.run(1);
    EXPECT_TRUE(h.object("workedPanel").activeInHierarchy());
}

TEST_F(Practice, AnyModeAndSizeCanBeChosen) {
    open();
    // Without an answer there would be no mark to look for in the sum's record below.
    h.engine().tap("Right");  // one question of the sum answered
    h.frame();
    h.engine().click("openSetup");
    h.engine().click("pickDoubleIT");
    h.engine().click("pickFourDice");
    h.engine().click("practiceStart");
    h.frame();
    EXPECT_EQ(h.text("setupText"), "DOUBLE \xc2\xb7 4 DICE \xc2\xb7 NO CLOCK");
    EXPECT_EQ(h.text("ModeName"), "DOUBLE");
    EXPECT_EQ(h.text("Prompt"), "Tap twice the sum");
    EXPECT_EQ(diceShown(h.engine()).size(), 4u);
    // The dice are not queued here, so the test checks what holds for any throw.
    EXPECT_EQ(std::stoi(h.text("RightText")) % 2, 0) << "twice a sum is even";
    EXPECT_EQ(h.text("progressText"), "1 of 10");
    // The sum's practice is a finished record of its own.
    const std::vector<PlayRecord> kept = h.history().records();
    // One record only: starting with another mode closed the sum's practice, and the new one has
    // no answer yet.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].mode, "Add");
    EXPECT_EQ(kept[0].marks, "R");
    EXPECT_TRUE(kept[0].finished);
    // The choice lasts for the session.
    h.engine().click("pauseButton");
    h.engine().click("pauseHome");
    h.frame();
    // The scene is built anew, so the choice has to be held somewhere outside it.
    h.load(scene::Practice);
    h.frame();
    h.frame();
    EXPECT_EQ(h.text("setupText"), "DOUBLE \xc2\xb7 4 DICE \xc2\xb7 NO CLOCK");
}

// One generator for every question: a practice question's numbers are those of the mode's own
// scene on the same draws (the scene draws its background first).
TEST_F(Practice, AsksWhatTheModesOwnSceneAsksOnTheSameDraws) {
    // The sum is 2 + 4 = 6, its double 12, its triple 18, its inverse -6, the next number 7 and
    // the average 3. With the same offset draw, the wrong answers of NextNumber and Average lie 2
    // away from the right ones, the others 1.
    struct Case {
        const char* pick;
        std::string_view scene;
        const char* right;
        const char* wrong;
    };
    // Faces 2 and 4, offset 1, slots 0 and 1.
    const Case cases[] = {
        {"pickAdd", scene::Add, "6", "7"},
        {"pickDoubleIT", scene::DoubleIt, "12", "13"},
        {"pickTrippleIT", scene::TripleIt, "18", "19"},
        {"pickInverseIT", scene::InverseIt, "-6", "-7"},
        {"pickNextNumber", scene::NextNumber, "7", "9"},
        {"pickAvarage", scene::Average, "3", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Harness practice(gameScenes());
        practice.load(scene::Practice);
        practice.frame();
        practice.engine().click("openSetup");
        practice.engine().click(c.pick);
        // Starting with four dice first makes the return to two a real change, which brings a new
        // question for the queued draws to shape.
        practice.engine().click("pickFourDice");
        practice.engine().click("practiceStart");
        practice.frame();
        // Back to two dice: a new question, on these draws.
        practice.engine().click("openSetup");
        practice.engine().click("pickTwoDice");
        practice.frame();
        // Queued only now, after the four-dice question has made its own draws; any earlier and
        // that question would use these up.
        queue(practice, {1, 3, 0.5, 1.0, -0.5, 2.0, 1, 0, 1});
        practice.engine().click("practiceStart");
        practice.frame();

        Harness mode(gameScenes());
        // The same nine draws behind one extra 0, which the mode's scene spends on its background.
        queue(mode, {0, 1, 3, 0.5, 1.0, -0.5, 2.0, 1, 0, 1});
        mode.load(c.scene);
        mode.frame();
        for (Harness* g : {&practice, &mode}) {
            EXPECT_EQ(g->text("RightText"), c.right);
            EXPECT_EQ(g->text("Wrongtext"), c.wrong);
            EXPECT_EQ(diceShown(g->engine()), (std::vector<std::string>{"die-2", "die-4"}));
            // Both scenes also put the right answer in the same place, so the slot draws are read
            // alike.
            EXPECT_EQ(g->object("RightText").position().x, 190);
        }
    }
}

TEST_F(Practice, NeverWritesTheGamesStoreAndKeepsItsOwnRecord) {
    // An entry already in the store shows both that nothing is added and that the existing value
    // is left alone.
    h.store().setInt("Score", 12);
    h.clock().set({{2026, 12, 24}, 9, 30, 0});
    open();
    h.engine().tap("Right");
    // Gives the wait after a right answer time to pass, so that the tap on Wrong meets a new
    // question.
    h.run(1);
    h.engine().tap("Wrong");
    h.frame();
    h.engine().click("goOn");
    h.frame();
    h.engine().click("openSetup");
    h.engine().click("paceRelaxed");
    h.engine().click("practiceStart");
    // One second more than the relaxed clock of 8 s, so the question runs out unanswered.
    h.run(9);  // a time-out
    EXPECT_EQ(h.store().values(), (std::map<std::string, std::int32_t, std::less<>>{{"Score", 12}}));
    // Even writing back the same value and saving it would show up here.
    EXPECT_EQ(h.store().saves(), 0);

    const std::vector<PlayRecord> kept = h.history().records();
    // Mode and size stayed the same, so changing the pace goes on with the same record: R and W
    // without a clock, T with one. A change of mode closes the record instead, as tested above.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, PlayKind::Practice);
    EXPECT_EQ(kept[0].startedAt, "2026-12-24 09:30:00");
    EXPECT_EQ(kept[0].marks, "RWT");
    // The score is the number of right answers, here the single R.
    EXPECT_EQ(kept[0].score, 1);
    EXPECT_FALSE(kept[0].finished) << "kept while it grows";
    h.engine().click("workedPanel");  // not a button: nothing
    h.engine().click("pauseButton");
    h.engine().click("pauseHome");
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    // Going back to the menu is what closes the record.
    EXPECT_TRUE(h.history().records().at(0).finished);
}

}  // namespace
}  // namespace nb
