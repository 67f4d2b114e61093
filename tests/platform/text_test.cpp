// Text from outside shown safely: control characters never reach a terminal as themselves.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace nb {
namespace {

TEST(Text, ControlCharactersAreWrittenOut) {
    // escapeControls() leaves quotes and backslashes as they are; quoted() also puts a backslash
    // before each of them and wraps the result in quotes.
    struct Case {
        std::string in, escaped, quotedForm;
    } cases[] = {
        {"plain", "plain", "\"plain\""},
        {"", "", "\"\""},
        {"a\nb", "a\\nb", "\"a\\nb\""},
        {"tab\there\r", "tab\\there\\r", "\"tab\\there\\r\""},
        {"\x1b[31mred", "\\x1b[31mred", "\"\\x1b[31mred\""},
        {std::string("nul\0end", 7), "nul\\x00end", "\"nul\\x00end\""},
        {"del\x7f", "del\\x7f", "\"del\\x7f\""},
        {"say \"hi\" \\o/", "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},  // UTF-8 stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeControls(c.in), c.escaped);
        // Qualified because lookup through the std::string argument could otherwise find
        // std::quoted as well.
        EXPECT_EQ(nb::quoted(c.in), c.quotedForm);
    }
}

TEST(Text, NoControlByteSurvives) {
    std::string all;
    // Byte 0 is appended as a character like the rest, so the string is 256 long.
    for (int b = 0; b < 256; ++b) all += char(b);
    for (const std::string& shown : {escapeControls(all), nb::quoted(all)})
        for (char c : shown) {
            // Where char is signed, bytes from 0x80 up are negative and would fail the comparison
            // with 0x20 though they are allowed.
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 && u != 0x7f) << "byte " << int(u);
        }
}

}  // namespace
}  // namespace nb
