#pragma once
// What the look tests measure in a frame, worked out here rather than by the code under test:
// the lines a painter wraps a label into (with the engine's metrics of the shipped fonts), and
// WCAG's contrast of two colours.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/text_fit.h"

namespace nb::test {

// The lines a painter wraps a label into: its own line feeds, then words where they run out.
inline std::vector<std::string> wrappedLines(const DrawCmd& c) {
    std::vector<std::string> out;
    const std::string& text = c.text;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (c.oneLine) {
            out.push_back(para);
            continue;
        }
        std::string line;
        std::size_t p = 0;
        while (p <= para.size()) {
            const std::size_t sp = para.find(' ', p);
            const std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
            p = sp == std::string::npos ? para.size() + 1 : sp + 1;
            const std::string next = line.empty() ? word : line + " " + word;
            if (!line.empty() && c.fontSize * textWidthEm(next, c.bold) > c.w) {
                out.push_back(line);
                line = word;
            } else {
                line = next;
            }
        }
        out.push_back(line);
    }
    return out;
}

inline double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double luminance(Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
inline double contrast(Color a, Color b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
// `top` painted over `under` by its alpha.
inline Color blend(Color top, Color under) {
    const double a = std::clamp(double(top.a), 0.0, 1.0);
    return {float(top.r * a + under.r * (1 - a)), float(top.g * a + under.g * (1 - a)),
            float(top.b * a + under.b * (1 - a)), 1};
}

}  // namespace nb::test
