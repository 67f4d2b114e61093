#pragma once
// Scenario scripts, first layer: one line into tokens. Whitespace separates tokens; double
// quotes hold spaces and the escapes \n, \" and \\; `#` outside quotes ends the line.
#include <string>
#include <string_view>
#include <vector>

namespace nb::scenario {

struct Token {
    std::string text;
    bool quoted = false;  // a quoted token never acts as a keyword (`=`, `none`, ...)
    friend bool operator==(const Token&, const Token&) = default;
};

struct TokenizeResult {
    std::vector<Token> tokens;
    std::string error;  // empty when the line is well formed
    bool ok() const { return error.empty(); }
};

// Splits one line (without its newline). Whitespace separates tokens; `#` outside quotes
// ends the line. A closing quote must be followed by whitespace, `#` or the end.
TokenizeResult tokenize(std::string_view line);

// Writes a token back so that tokenize() reads the same token (quoting only when needed).
std::string unparse(const Token& token);

}  // namespace nb::scenario
