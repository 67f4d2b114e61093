/*
 * Escapes text one byte at a time through a shared helper, so both public functions write control
 * characters alike.
 */
#include "platform/text.h"

namespace nb {

namespace {

void appendEscaped(std::string& out, char c) {
    // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative and
    // pass for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (u < 0x20 || u == 0x7f) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        // High digit first: 0x1b becomes \x1b.
        out += kHex[u >> 4];
        out += kHex[u & 15];
    } else {
        out += c;
    }
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendEscaped(out, c);
    return out;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        appendEscaped(out, c);
    }
    return out + "\"";
}

}  // namespace nb
