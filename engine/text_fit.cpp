#include "engine/text_fit.h"

#include <algorithm>
#include <cstdint>

namespace nb {

namespace {

struct GlyphAdvance {
    char32_t codepoint;
    float em;
};
#include "engine/font_metrics.inc"

// Share of the box a shrunk text may take: rasterisers round each glyph's advance to whole
// pixels, which can make a line a few hundredths wider than the metrics say.
constexpr float kRoom = 0.95f;

template <std::size_t N>
float advance(const GlyphAdvance (&table)[N], char32_t cp) {
    const auto* end = table + N;
    const auto* it = std::lower_bound(table, end, cp,
                                      [](const GlyphAdvance& g, char32_t c) { return g.codepoint < c; });
    return it != end && it->codepoint == cp ? it->em : 1.0f;
}

// The next codepoint of UTF-8 text; a broken sequence counts as one unknown letter a byte.
char32_t next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    if (b >= 0x80 && more == 0) return 0xfffd;
    char32_t cp = more == 0 ? b : b & (0x3f >> more);
    for (; more > 0; --more) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

}  // namespace

float textWidthEm(std::string_view s, bool bold) {
    float w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = next(s, i);
        if (cp == '\n') continue;  // one line: a line feed takes no room
        w += bold ? advance(kBoldAdvances, cp) : advance(kRegularAdvances, cp);
    }
    return w;
}

float lineHeightEm(bool bold) { return bold ? kBoldLineHeight : kRegularLineHeight; }

float shrunkFontSize(std::string_view text, float size, bool bold, Vec2 box) {
    if (!(size > 0)) return size;
    float fitted = size;
    const float width = textWidthEm(text, bold);
    if (width > 0 && box.x > 0) fitted = std::min(fitted, box.x * kRoom / width);
    if (box.y > 0) fitted = std::min(fitted, box.y / lineHeightEm(bold));
    return std::max(fitted, std::min(size, kMinFitSize));
}

}  // namespace nb
