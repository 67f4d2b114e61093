#pragma once
// Text measured with the metrics of the fonts the game ships (engine/font_metrics.inc), so the
// engine can size a label to its box the same way for every backend, with no font file.
#include <string_view>

#include "platform/types.h"

namespace nb {

// Width of one line of UTF-8 text in em. A letter the table lacks counts as a whole em, so an
// unknown text errs on the wide side.
float textWidthEm(std::string_view utf8, bool bold);
// Height of one line in em (ascent, descent and line gap).
float lineHeightEm(bool bold);

// The type size at which `text` stays on one line inside `box`: `size` itself when it fits,
// else as much smaller as it must be (with a little room for the backends' rounding), never
// below kMinFitSize.
inline constexpr float kMinFitSize = 4;
float shrunkFontSize(std::string_view text, float size, bool bold, Vec2 box);

}  // namespace nb
