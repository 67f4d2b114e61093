/*
 * Splits one script line into tokens in a single left-to-right pass, and writes a token back in a
 * form that reads as the same text. A token remembers whether it was quoted, so an empty or
 * number-like text in quotes stays distinguishable. On an error the tokens gathered so far are
 * dropped and only the message is returned; an empty or comment-only line gives no tokens and no
 * error.
 */
#include "app/sim/tokenizer.h"

#include <fmt/format.h>

namespace nb::scenario {

namespace {

// Counts \r as space, so a line ending in CRLF leaves no stray character; \n is absent because the
// input is a single line, and needsQuotes tests for it separately.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string describeEscape(char c) {
    // Goes through unsigned char because plain char may be signed, and byte 0xc3 would then be
    // negative.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) return std::string("\\") + c;
    return fmt::format("\\ followed by byte 0x{:02x}", u);
}

// A bare token stays bare when it would read back the same; a backslash is plain text in a
// bare token, so it needs no quotes.
bool needsQuotes(std::string_view s) {
    if (s.empty()) return true;
    for (char c : s)
        if (isSpace(c) || c == '"' || c == '#' || c == '\n') return true;
    return false;
}

// The script's own quoting: only the three escapes the tokenizer reads.
std::string scriptQuoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

}  // namespace

TokenizeResult tokenize(std::string_view line) {
    TokenizeResult r;
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n || line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unterminated quote.
                if (i >= n) break;
                const char e = line[i++];
                if (e == 'n') t.text += '\n';
                else if (e == '"') t.text += '"';
                else if (e == '\\') t.text += '\\';
                else {
                    r.error = fmt::format("unknown escape {} in a quoted token (use \\n, \\\" or \\\\)",
                                          describeEscape(e));
                    r.tokens.clear();
                    return r;
                }
            }
            if (!closed) {
                r.error = "unterminated quote";
                r.tokens.clear();
                return r;
            }
            // A comment may touch the closing quote: "a"#x gives the token a, while "a"b is an
            // error.
            if (i < n && !isSpace(line[i]) && line[i] != '#') {
                r.error = "text right after a closing quote (separate tokens with a space)";
                r.tokens.clear();
                return r;
            }
        } else {
            while (i < n && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    r.error = "a quote inside a token (quote the whole token)";
                    r.tokens.clear();
                    return r;
                }
                t.text += line[i++];
            }
        }
        r.tokens.push_back(std::move(t));
    }
    return r;
}

std::string unparse(const Token& token) {
    // Checking the flag as well keeps a quoted 5 quoted, though its text alone would not need it.
    if (token.quoted || needsQuotes(token.text)) return scriptQuoted(token.text);
    return token.text;
}

}  // namespace nb::scenario
