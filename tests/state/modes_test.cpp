// The mode table: score tiers on both sides of every bound, the two mixed picks, and the keys
// each row reads, checked against the numbers of the game's design.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/state/modes.h"

namespace nb {
namespace {

// One scene's expected tiers. Each number is the last score still inside its tier, so the next
// tier starts one higher, and anything above `mixed` is FourDiceHigher.
struct TierRow {
    std::string_view scene;
    std::int32_t two, three, four, mixed;  // the highest score of each tier
    MixedPick pick;
};

// The bounds are written out here instead of being read from the mode table, so a changed row
// there fails until this copy is changed too. The last four scenes differ only in where Mixed
// ends: 300, 400 or 349.
constexpr TierRow kTiers[] = {
    {scene::Add, 10, 30, 50, 100, MixedPick::ThreeThreeFour},
    {scene::Add2, 10, 30, 50, 100, MixedPick::ThreeThreeFour},
    {scene::DoubleIt, 40, 120, 200, 300, MixedPick::TwoThreeFour},
    {scene::TripleIt, 40, 120, 200, 400, MixedPick::TwoThreeFour},
    {scene::InverseIt, 40, 120, 200, 349, MixedPick::TwoThreeFour},
    {scene::NextNumber, 40, 120, 200, 349, MixedPick::TwoThreeFour},
    {scene::Average, 40, 120, 200, 349, MixedPick::TwoThreeFour},
};

// For Add, 10 must give TwoDice and 11 ThreeDice, 100 Mixed and 101 FourDiceHigher. An off-by-one
// in a comparison shows up as one failing score.
TEST(Tiers, EveryBoundIsInItsTierAndTheNextScoreInTheNext) {
    for (const TierRow& t : kTiers) {
        // The scene is a loop variable here, not a constant, so the row is looked up at run time
        // with requireMode; modeOf is for names known to the compiler.
        const PlayMode& m = requireMode(t.scene);
        SCOPED_TRACE(std::string(t.scene));
        // Negative scores belong to the lowest tier, and the two int32 extremes check that neither
        // end of the range falls outside the tiers.
        const std::pair<std::int32_t, Tier> cases[] = {
            {INT32_MIN, Tier::TwoDice},   {-1, Tier::TwoDice},
            {0, Tier::TwoDice},           {t.two, Tier::TwoDice},
            {t.two + 1, Tier::ThreeDice}, {t.three, Tier::ThreeDice},
            {t.three + 1, Tier::FourDice}, {t.four, Tier::FourDice},
            {t.four + 1, Tier::Mixed},    {t.mixed, Tier::Mixed},
            {t.mixed + 1, Tier::FourDiceHigher}, {INT32_MAX, Tier::FourDiceHigher},
        };
        for (auto [score, tier] : cases) EXPECT_EQ(tierFor(m, score), tier) << "score " << score;
        EXPECT_EQ(m.mixedPick, t.pick);
    }
}

TEST(Tiers, TheNamedBounds) {
    EXPECT_EQ(tierFor(modeOf(scene::NextNumber), 349), Tier::Mixed);
    EXPECT_EQ(tierFor(modeOf(scene::NextNumber), 350), Tier::FourDiceHigher);
    EXPECT_EQ(tierFor(modeOf(scene::TripleIt), 400), Tier::Mixed);
    EXPECT_EQ(tierFor(modeOf(scene::TripleIt), 401), Tier::FourDiceHigher);
    EXPECT_EQ(tierFor(modeOf(scene::DoubleIt), 300), Tier::Mixed);
    EXPECT_EQ(tierFor(modeOf(scene::DoubleIt), 301), Tier::FourDiceHigher);
    EXPECT_EQ(tierFor(modeOf(scene::Add), 100), Tier::Mixed);
    EXPECT_EQ(tierFor(modeOf(scene::Add), 101), Tier::FourDiceHigher);
}

// The second argument is the draw, 0 to 2. ThreeThreeFour gives three dice for two of the three
// draws, while TwoThreeFour gives each dice count once.
TEST(Tiers, MixedDraws) {
    EXPECT_EQ(mixedTier(MixedPick::ThreeThreeFour, 0), Tier::ThreeDice);
    EXPECT_EQ(mixedTier(MixedPick::ThreeThreeFour, 1), Tier::ThreeDice);
    EXPECT_EQ(mixedTier(MixedPick::ThreeThreeFour, 2), Tier::FourDice);
    EXPECT_EQ(mixedTier(MixedPick::TwoThreeFour, 0), Tier::TwoDice);
    EXPECT_EQ(mixedTier(MixedPick::TwoThreeFour, 1), Tier::ThreeDice);
    EXPECT_EQ(mixedTier(MixedPick::TwoThreeFour, 2), Tier::FourDice);
}

// Add and Add2 name the same score and best keys, so both scenes read one stored score; the other
// modes keep theirs apart.
TEST(Keys, EachRowHasItsOwnKeysExceptTheTwoSumScenes) {
    struct Keys {
        std::string_view scene, score, best, tutorial, continueTag;
    };
    // Spellings are compared exactly, "WatchAdAvarage" included, so tidying one in the mode table
    // fails here.
    constexpr Keys kKeys[] = {
        {scene::Add, "Score", "highscore", "tutorial", "WatchAd"},
        {scene::Add2, "Score", "highscore", "", ""},
        {scene::DoubleIt, "Score1", "highscore1", "tutorial2X", "WatchAd2X"},
        {scene::TripleIt, "Score2", "highscore2", "tutorial3X", "WatchAd3X"},
        {scene::InverseIt, "Score3", "highscore3", "tutorialInverse", "WatchAdInverse"},
        {scene::NextNumber, "Score4", "highscore4", "tutorialNext", "WatchAdNextNumber"},
        {scene::Average, "Score5", "highscore5", "tutorialAverage", "WatchAdAvarage"},
    };
    for (const Keys& k : kKeys) {
        const PlayMode& m = requireMode(k.scene);
        EXPECT_EQ(m.scoreKey, k.score) << k.scene;
        EXPECT_EQ(m.bestKey, k.best) << k.scene;
        EXPECT_EQ(m.tutorialKey, k.tutorial) << k.scene;
        EXPECT_EQ(m.continueTag, k.continueTag) << k.scene;
    }
    // Scenes without a row give a null pointer from findMode, so its callers have to check before
    // using the result.
    EXPECT_EQ(findMode(scene::MainMenu), nullptr);
    EXPECT_EQ(findMode(scene::GamePlay), nullptr);
}

TEST(ModeLookups, AtRunTimeTheRowIsFoundOrTheLookupStopsLoudly) {
    EXPECT_EQ(requireMode("TrippleIT").scoreKey, "Score2");
    EXPECT_EQ(findMode("Avarage")->bestKey, "highscore5");
    EXPECT_EQ(findMode("Nowhere"), nullptr);
    EXPECT_EQ(findMode(""), nullptr);
    // EXPECT_DEATH runs the lookup in a child process and matches the text against its stderr, so
    // the wording of the message is part of what is tested.
    EXPECT_DEATH(requireMode("Nowhere"), "mode table: no mode for the scene \"Nowhere\"");
    EXPECT_DEATH(requireMode(scene::MainMenu), "no mode for the scene \"MainMenu\"");
}

}  // namespace
}  // namespace nb
