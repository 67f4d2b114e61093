/*
 * Pins the text form of a saved record from both sides: encodeRecord must produce fixed bytes, and
 * decodeRecord must give back the values or a status that names the damage. A record carries a
 * version, a payload of integer values and an FNV-1a checksum over the payload's exact text. Cases
 * about the payload's content are sealed with a matching checksum first, so that the checksum
 * cannot be what rejects them. On failure the decoder returns no values and a detail that is not
 * empty.
 */
#include "backends/web/record_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace nb::web {
namespace {

// A record around `payload` with the checksum that payload really has.
std::string sealed(const std::string& payload, int version = kRecordVersion) {
    // Room for eight hex digits and the closing NUL. %08x pads with zeros, which a sum with
    // leading zeros needs: a checksum field that is too short is rejected as BadJson.
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", unsigned(fnv1a(payload)));
    return "{\"version\":" + std::to_string(version) + ",\"checksum\":\"" + sum + "\",\"payload\":" +
           payload + "}";
}

TEST(Fnv1a, KnownValues) {
    // Empty input leaves FNV-1a at its 32-bit starting value, with nothing mixed in.
    EXPECT_EQ(fnv1a(""), 0x811c9dc5u);
    EXPECT_EQ(fnv1a("a"), 0xe40c292cu);
    EXPECT_EQ(fnv1a("foobar"), 0xbf9cf968u);
}

TEST(RecordCodec, RoundTripsEveryKindOfKeyAndValue) {
    // Covers both ends of int32, characters that JSON must escape, and UTF-8 letters of two and
    // three bytes. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int.
    const Values values{{"Score", 3},
                        {"highscore", 2147483647},
                        {"Counter", -2147483647 - 1},
                        {"tutorial2X", 0},
                        {"quote\"back\\slash", 1},
                        {"line\nfeed\ttab\x01", 2},
                        {"caf\xc3\xa9 \xe2\x88\x92", 7}};
    const std::string text = encodeRecord(values);
    const DecodedRecord d = decodeRecord(text);
    ASSERT_EQ(d.status, RecordStatus::Ok) << d.detail;
    EXPECT_EQ(d.version, kRecordVersion);
    EXPECT_EQ(d.values, values);
}

TEST(RecordCodec, EmptyStoreIsARecordToo) {
    const DecodedRecord d = decodeRecord(encodeRecord({}));
    ASSERT_EQ(d.status, RecordStatus::Ok) << d.detail;
    EXPECT_TRUE(d.values.empty());
}

// The keys go in as b, a and come out as a, b with no spaces. Order and spacing matter because the
// checksum is taken over these very bytes.
TEST(RecordCodec, LayoutIsStable) {
    // Pinned: a record written by this version must stay readable by later ones.
    EXPECT_EQ(encodeRecord({{"b", 2}, {"a", -1}}),
              "{\"version\":1,\"checksum\":\"" + [] {
                  char s[9];
                  std::snprintf(s, sizeof s, "%08x", unsigned(fnv1a("{\"a\":-1,\"b\":2}")));
                  return std::string(s);
              }() + "\",\"payload\":{\"a\":-1,\"b\":2}}");
}

TEST(RecordCodec, RecordsWrittenByTheFirstBrowserBuildStillLoadAndAreWrittenTheSame) {
    // The exact bytes the first browser build wrote with its own JSON writer, checksums and all.
    struct Old {
        const char* name;
        std::string text;
        Values values;
    };
    // Some literals are split after \x7f or \x01 because a hex escape takes in all the hex digits
    // that follow it: \x7ff would be read as one escape.
    const Old cases[] = {
        {"progress",
         R"({"version":1,"checksum":"bfcae1ae","payload":{"Counter":-5,"Score":3,"highscore":12,)"
         R"("highscore2":40,"levelReached":17,"tutorial2X":1}})",
         {{"Counter", -5}, {"Score", 3}, {"highscore", 12}, {"highscore2", 40}, {"levelReached", 17},
          {"tutorial2X", 1}}},
        {"empty", R"({"version":1,"checksum":"5465b825","payload":{}})", {}},
        {"escapes and extremes",
         "{\"version\":1,\"checksum\":\"a756ec57\",\"payload\":{\"a\\\"b\\\\c\\nd\\u0001e\x7f"
         "f\":2147483647,\"caf\xc3\xa9\":-2147483648}}",
         {{"a\"b\\c\nd\x01" "e\x7f" "f", 2147483647}, {"caf\xc3\xa9", -2147483647 - 1}}},
    };
    for (const Old& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedRecord d = decodeRecord(c.text);
        ASSERT_EQ(d.status, RecordStatus::Ok) << d.detail;
        EXPECT_EQ(d.version, 1);
        EXPECT_EQ(d.values, c.values);
        EXPECT_EQ(encodeRecord(c.values), c.text);
    }
}

TEST(RecordCodec, ReadsWhatOthersMayWrite) {
    // Spaces, escapes and field order of a hand-edited (but correctly sealed) record.
    const std::string payload = "{ \"Sc\\u006fre\" : 5 ,\n \"\\ud83c\\udfb2\": -0 }";
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", unsigned(fnv1a(payload)));
    const std::string text = std::string(" {\"payload\": ") + payload + ", \"extra\": [1, {\"x\": null}],"
                             " \"checksum\": \"" + sum + "\", \"version\": 1}\n";
    const DecodedRecord d = decodeRecord(text);
    ASSERT_EQ(d.status, RecordStatus::Ok) << d.detail;
    EXPECT_EQ(d.values, (Values{{"Score", 5}, {"\xf0\x9f\x8e\xb2", 0}}));
}

TEST(RecordCodec, TextThatIsNotJsonIsDescribedByPlaceWithoutEchoingItsBytes) {
    // The detail reaches the player's notice: where it broke and why, none of the stray bytes.
    for (const std::string& text : {std::string("\x89PNG\r\n\x1a\n"), std::string("{\"version\":1,\x01")}) {
        const DecodedRecord d = decodeRecord(text);
        EXPECT_EQ(d.status, RecordStatus::BadJson);
        EXPECT_EQ(d.detail.rfind("not JSON at byte ", 0), 0u) << d.detail;
        for (unsigned char c : d.detail) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << d.detail;
    }
}

struct BadCase {
    const char* name;
    std::string text;
    RecordStatus status;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadRecord : public testing::TestWithParam<BadCase> {};

TEST_P(BadRecord, IsRecognised) {
    const DecodedRecord d = decodeRecord(GetParam().text);
    EXPECT_EQ(d.status, GetParam().status) << d.detail;
    EXPECT_TRUE(d.values.empty());
    EXPECT_FALSE(d.detail.empty());
}

std::string flipped() {
    // A good record with one digit of a value changed: the checksum no longer fits.
    std::string t = encodeRecord({{"Score", 12}, {"highscore", 40}});
    t.replace(t.find("40"), 2, "41");
    return t;
}

std::string wrongSum() {
    std::string t = encodeRecord({{"Score", 12}});
    // 12 is the length of "checksum":" with its quotes, so this lands on the first digit. Swapping
    // in another digit keeps the field well formed and leaves just the mismatch.
    const auto at = t.find("\"checksum\":\"") + 12;
    t[at] = t[at] == '0' ? '1' : '0';
    return t;
}

// Wrong structure is BadJson, while BadValue is for a well-formed payload whose content is not
// acceptable: 2147483648 is one past the top of int32, and 1e3 is refused though it equals 1000. A
// repeated version is BadJson, a repeated payload key BadValue. Version 7 has no checksum at all
// and is still FutureVersion, so the version is judged before the other fields are required. NULs
// are added as single characters, because a string built from a plain literal would end there.
const BadCase kBad[] = {
    BadCase{"value_changed", flipped(), RecordStatus::BadChecksum},
    BadCase{"checksum_changed", wrongSum(), RecordStatus::BadChecksum},
    BadCase{"payload_respaced", [] {
                std::string t = encodeRecord({{"Score", 1}});
                // Adds one space inside the payload and keeps the old checksum. The values are the
                // same, yet the record is refused, because the checksum covers the text and not
                // the values.
                t.replace(t.find("\"Score\":1"), 9, "\"Score\": 1");
                return t;
            }(),
            RecordStatus::BadChecksum},
    BadCase{"empty", "", RecordStatus::BadJson},
    BadCase{"truncated", encodeRecord({{"Score", 1}}).substr(0, 30), RecordStatus::BadJson},
    BadCase{"garbage", "\x89PNG\r\n", RecordStatus::BadJson},
    BadCase{"text_after", encodeRecord({}) + "x", RecordStatus::BadJson},
    BadCase{"text_after_a_nul", encodeRecord({}) + std::string(1, '\0') + "x", RecordStatus::BadJson},
    BadCase{"nul_in_a_key", sealed(std::string("{\"a") + '\0' + "b\":1}"), RecordStatus::BadJson},
    BadCase{"array", "[1,2]", RecordStatus::BadJson},
    BadCase{"no_version", "{\"checksum\":\"811c9dc5\",\"payload\":{}}", RecordStatus::BadJson},
    BadCase{"version_text", "{\"version\":\"1\",\"checksum\":\"00000000\",\"payload\":{}}",
            RecordStatus::BadJson},
    BadCase{"version_zero", sealed("{}", 0), RecordStatus::BadJson},
    BadCase{"version_twice", "{\"version\":1,\"version\":1,\"checksum\":\"0\",\"payload\":{}}",
            RecordStatus::BadJson},
    BadCase{"no_checksum", "{\"version\":1,\"payload\":{}}", RecordStatus::BadJson},
    BadCase{"short_checksum", "{\"version\":1,\"checksum\":\"abc\",\"payload\":{}}", RecordStatus::BadJson},
    BadCase{"payload_array", "{\"version\":1,\"checksum\":\"00000000\",\"payload\":[]}",
            RecordStatus::BadJson},
    BadCase{"unpaired_surrogate", sealed("{\"\\ud800\":1}"), RecordStatus::BadJson},
    // JSON text is UTF-8; the game's own keys are ASCII.
    BadCase{"not_utf8", sealed("{\"\xff\":1}"), RecordStatus::BadJson},
    BadCase{"deep", std::string(100, '[') + std::string(100, ']'), RecordStatus::BadJson},
    BadCase{"future_version", sealed("{\"Score\":1}", 2), RecordStatus::FutureVersion},
    BadCase{"future_shape", "{\"version\":7,\"data\":\"whatever a new game writes\"}",
            RecordStatus::FutureVersion},
    BadCase{"above_int32", sealed("{\"Score\":2147483648}"), RecordStatus::BadValue},
    BadCase{"below_int32", sealed("{\"Score\":-2147483649}"), RecordStatus::BadValue},
    BadCase{"huge", sealed("{\"Score\":99999999999999999999999}"), RecordStatus::BadValue},
    BadCase{"fraction", sealed("{\"Score\":1.5}"), RecordStatus::BadValue},
    BadCase{"exponent", sealed("{\"Score\":1e3}"), RecordStatus::BadValue},
    BadCase{"string_value", sealed("{\"Score\":\"3\"}"), RecordStatus::BadValue},
    BadCase{"null_value", sealed("{\"Score\":null}"), RecordStatus::BadValue},
    BadCase{"key_twice", sealed("{\"Score\":1,\"Score\":2}"), RecordStatus::BadValue}};

INSTANTIATE_TEST_SUITE_P(Cases, BadRecord, testing::ValuesIn(kBad),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace nb::web
