// The player's options by name, as scripts, the desktop's options file and the browser's page
// storage write them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/player_options.h"

namespace nb {
namespace {

// Pins the option defaults, the names and values that text may set, and the line format that
// stores them. setOption and optionValue handle one option; writeOptionLines and readOptionLines
// handle a whole set, always relative to a given set of defaults.
TEST(PlayerOptions, DefaultsAreTheGameAsItIs) {
    const PlayerOptions o;
    EXPECT_TRUE(o.sound);
    EXPECT_FALSE(o.reducedMotion);
    EXPECT_EQ(o.moreTime, MoreTime::Off);
    EXPECT_FALSE(o.highContrast);
    EXPECT_FALSE(o.largeText);
    EXPECT_FALSE(o.voice);
    EXPECT_EQ(clockScale(MoreTime::Off), 1.0f);
    EXPECT_EQ(clockScale(MoreTime::OneAndHalf), 1.5f);
    EXPECT_EQ(clockScale(MoreTime::Double), 2.0f);
    // No limit is an infinite factor, so code that uses the scale must cope with infinity.
    EXPECT_TRUE(std::isinf(clockScale(MoreTime::NoLimit)));
}

TEST(PlayerOptions, EveryNameTakesItsValuesAndNothingElse) {
    const struct {
        const char* name;
        const char* value;
        bool taken;
    } cases[] = {
        {"sound", "off", true},         {"sound", "on", true},          {"sound", "true", false},
        {"reduced_motion", "on", true}, {"high_contrast", "on", true},  {"large_text", "on", true},
        {"voice", "on", true},          {"voice", "ON", false},         {"more_time", "1", true},
        {"more_time", "1.5", true},     {"more_time", "2", true},       {"more_time", "none", true},
        {"more_time", "3", false},      {"more_time", "on", false},     {"colour", "on", false},
        {"", "", false},
    };
    for (auto& c : cases) {
        PlayerOptions o;
        EXPECT_EQ(setOption(o, c.name, c.value), c.taken) << c.name << " " << c.value;
        // An accepted value reads back in the spelling that set it, so "1.5" returns as "1.5" and
        // a saved line can be read again.
        if (c.taken) EXPECT_EQ(optionValue(o, c.name), c.value) << c.name;
        else EXPECT_EQ(o, PlayerOptions{}) << "a refused value changes nothing: " << c.name;
    }
}

TEST(PlayerOptions, LinesKeepOnlyWhatDiffersFromTheDefaults) {
    PlayerOptions defaults;
    defaults.reducedMotion = true;  // e.g. the settings file's
    PlayerOptions chosen = defaults;
    chosen.sound = false;
    chosen.moreTime = MoreTime::NoLimit;
    // Reduced motion is on in both sets, so it is not written even though the built-in default is
    // off.
    EXPECT_EQ(writeOptionLines(chosen, defaults), "sound off\nmore_time none\n");
    EXPECT_EQ(writeOptionLines(defaults, defaults), "");
    // Reading starts from the same defaults, which is how reduced motion comes back without a line
    // of its own.
    EXPECT_EQ(readOptionLines("sound off\nmore_time none\n", defaults), chosen);
    // An option the player never changed follows a later change of its default.
    PlayerOptions later = defaults;
    later.reducedMotion = false;
    EXPECT_FALSE(readOptionLines("sound off\n", later).reducedMotion);
}

TEST(PlayerOptions, BadLinesAreSkippedAndNamed) {
    std::string problems;
    const PlayerOptions o = readOptionLines("# mine\nsound off\nloud on\nmore_time 5\r\n\n  voice   on  \n",
                                            PlayerOptions{}, &problems);
    EXPECT_FALSE(o.sound);
    EXPECT_TRUE(o.voice);
    EXPECT_EQ(o.moreTime, MoreTime::Off);
    EXPECT_EQ(problems, "line 3: unknown option \"loud\"\nline 4: more_time takes 1, 1.5, 2 or none\n");
}

}  // namespace
}  // namespace nb
