// The checks every host applies to the configurable values.
#include <gtest/gtest.h>

#include <string>

#include "platform/game_config.h"

namespace nb {
namespace {

// Pins the built-in configuration and the two format checks together: the defaults must pass the
// checks, and tables of near misses fix where each check draws its line.
TEST(GameConfig, DefaultsPassTheirOwnChecks) {
    const GameConfig d;
    EXPECT_EQ(d.adGameId, "3516519");
    EXPECT_TRUE(d.adTestMode);
    EXPECT_EQ(d.storeLink, "https://play.google.com/store/apps/details?id=com.numblaze.game");
    EXPECT_TRUE(validAdGameId(d.adGameId));
    EXPECT_TRUE(validStoreLink(d.storeLink));
}

// Length alone is not enough: " 123456" has seven characters but one is a space. The full-width
// digits look right yet take three bytes each in UTF-8, so only ASCII digits count.
TEST(GameConfig, AnAdGameIdIsSevenDigits) {
    struct Case {
        std::string id;
        bool valid;
    } cases[] = {{"1234567", true}, {"0000000", true}, {"123456", false},   {"12345678", false},
                 {"12345a7", false}, {" 123456", false}, {"１２３４５６７", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(validAdGameId(c.id), c.valid) << c.id;
}

// The scheme must be lower-case http or https with something after it, and spaces and control
// characters are refused. The prefix is 20 bytes, so 2028 more reach the limit of 2048 and 2029
// exceed it.
TEST(GameConfig, AStoreLinkIsACleanWebAddress) {
    struct Case {
        std::string link;
        bool valid;
    } cases[] = {
        {"https://example.org/x", true},
        {"http://a.b", true},
        {"https://", false},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"HTTPS://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/a\tb", false},
        {"https://example.org/\x1b[2J", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/" + std::string(2028, 'a'), true},  // 2048 bytes
        {"https://example.org/" + std::string(2029, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(validStoreLink(c.link), c.valid) << c.link.substr(0, 40);
}

}  // namespace
}  // namespace nb
