#pragma once
// The game's colours, shared by the scenes and by what the backends draw over them (focus
// ring, share sheet, notices, speaker button), so that both sit together as one look.
// Deep, calm backgrounds; warm and cool accents that differ in lightness as well as hue, so
// nothing relies on red against green.
#include "platform/types.h"

namespace nb::palette {

inline constexpr Color kInk = Color::rgb(0x1d2440);           // dark text
inline constexpr Color kPaper = Color::rgb(0xfdfbf5);         // light text, cards
inline constexpr Color kMuted = Color::rgb(0xb9c2e0);         // secondary light text
inline constexpr Color kAmber = Color::rgb(0xffb627);         // primary accent
inline constexpr Color kSky = Color::rgb(0x5cc8ff);           // secondary accent
inline constexpr Color kCoral = Color::rgb(0xff7a6b);         // lives, warnings
inline constexpr Color kMint = Color::rgb(0x6fe3b5);          // success touches
// Two more accents, so that each of the six modes has its own; like the four above, each reads
// at 4.5:1 or more against the cards and every backdrop, and the ink reads on each.
inline constexpr Color kLilac = Color::rgb(0xc8aeff);
inline constexpr Color kLime = Color::rgb(0xc8e86a);
// The coral made light enough to read as text on every backdrop (the negative mode's accent).
inline constexpr Color kRose = Color::rgb(0xffa597);
inline constexpr Color kShade = Color::rgb(0x0b1024, 0.72f);  // dimming behind panels
inline constexpr Color kCard = Color::rgb(0x283259);          // panels on the backdrop
inline constexpr Color kQuiet = Color::rgb(0x3a4678);         // quiet controls on a card
inline constexpr Color kWell = kInk;                           // a sunken field on a card
inline constexpr Color kBackdrops[] = {Color::rgb(0x243b6b), Color::rgb(0x3b2f63),
                                       Color::rgb(0x1d5061)};

}  // namespace nb::palette
