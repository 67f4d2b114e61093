#pragma once
// The high contrast theme, applied to a frame's draw list: calm surfaces become black or stay
// light, decorations that only tint go, and every text and symbol takes its own colour where
// that stands at 7:1 or more against what lies behind it, else black or white, whichever does.
// Surfaces of a kind that would vanish against black (a dark button, a dark card) get a white
// edge. Scenes know nothing of it: one table of rules over the frame.
#include "engine/draw_list.h"

namespace nb {

// WCAG's relative luminance of a colour (its alpha ignored), and the contrast of two opaque
// colours, from 1 to 21.
float relativeLuminance(Color c);
float contrastRatio(Color a, Color b);
// `top` over `under` by top's alpha; the result is opaque.
Color over(Color top, Color under);

inline constexpr float kHighContrast = 7.0f;

// Themes the commands from `first` on, against everything drawn under them (the commands
// before `first` stay as they are: a backend's overlays go over a frame already themed).
void applyHighContrast(DrawList& list, std::size_t first = 0);

}  // namespace nb
