#pragma once
// How each mode looks: its name, what its menu card and its question scene say, and its
// accent. One row per row of the mode table; the menu and the question scenes both read it.
#include <array>
#include <string_view>

#include "game/state/modes.h"
#include "scenes/style.h"

namespace nb {

struct ModeLook {
    std::string_view scene;
    const char* name;      // "Next number"; the question scene shows it in capitals
    const char* menuLine;  // under the name on the menu card
    const char* badge;     // the menu card's symbol
    const char* prompt;    // under the time bar
    std::array<const char*, 2> howTo;  // the tutorial's two lines; null: no tutorial
    std::array<int, 2> exampleFaces;   // the tutorial's example dice and answer
    const char* exampleAnswer;
    Color accent;
};

inline constexpr std::array<ModeLook, kPlayModes.size()> kModeLooks{{
    {.scene = scene::Add,
     .name = "Sum",
     .menuLine = "Add up the pips on the dice",
     .badge = "+",
     .prompt = "Tap the sum of the pips",
     .howTo = {"Add up the pips on all the dice", "and tap the number that matches."},
     .exampleFaces = {2, 5},
     .exampleAnswer = "7",
     .accent = style::kAmber},
    {.scene = scene::Add2,
     .name = "Sum II",
     .menuLine = "Sum, no tutorial, same best",
     .badge = "+",
     .prompt = "Tap the sum of the pips",
     .howTo = {nullptr, nullptr},
     .exampleFaces = {2, 5},
     .exampleAnswer = "7",
     .accent = style::kAmber},  // the sum mode's own colour
    {.scene = scene::DoubleIt,
     .name = "Double",
     .menuLine = "Twice the sum of the pips",
     .badge = "\xc3\x97" "2",
     .prompt = "Tap twice the sum",
     .howTo = {"Add up the pips on the dice,", "then double it: tap twice the sum."},
     .exampleFaces = {2, 5},
     .exampleAnswer = "14",
     .accent = style::kSky},
    {.scene = scene::TripleIt,
     .name = "Triple",
     .menuLine = "Three times the sum",
     .badge = "\xc3\x97" "3",
     .prompt = "Tap three times the sum",
     .howTo = {"Add up the pips on the dice,", "then tap three times the sum."},
     .exampleFaces = {2, 5},
     .exampleAnswer = "21",
     .accent = style::kMint},
    {.scene = scene::InverseIt,
     .name = "Negative",
     .menuLine = "The sum as a negative number",
     .badge = "\xe2\x88\x92",
     .prompt = "Tap the sum below zero",
     .howTo = {"Add up the pips on the dice and", "tap the sum as a negative number."},
     .exampleFaces = {2, 5},
     .exampleAnswer = "-7",
     .accent = style::kRose},
    {.scene = scene::NextNumber,
     .name = "Next number",
     .menuLine = "The number right after the sum",
     .badge = "+1",
     .prompt = "Tap the number after the sum",
     .howTo = {"Add up the pips on the dice and", "tap the number that comes next."},
     .exampleFaces = {2, 5},
     .exampleAnswer = "8",
     .accent = style::kLilac},
    {.scene = scene::Average,
     .name = "Average",
     .menuLine = "The mean of the pips",
     .badge = "\xc3\xb7",
     .prompt = "Tap the average of the pips",
     .howTo = {"Share the pips out evenly among", "the dice and tap what each gets."},
     .exampleFaces = {3, 5},
     .exampleAnswer = "4",
     .accent = style::kLime},
}};

constexpr bool everyModeHasALook() {
    for (const PlayMode& m : kPlayModes) {
        bool found = false;
        for (const ModeLook& look : kModeLooks) found = found || look.scene == m.scene;
        if (!found) return false;
    }
    return true;
}
static_assert(everyModeHasALook(), "each row of kPlayModes needs its row in kModeLooks");

// The look of a mode's row; a row without one is a building fault and stops loudly.
const ModeLook& lookOf(const PlayMode& mode);

}  // namespace nb
