// Fuzz target: the browser's progress record codec on arbitrary bytes, read as a whole record
// and, sealed with its right checksum, as a record's payload (a checksum the fuzzer would
// hardly ever hit by chance). Besides not crashing, a record either loads and writes back as
// itself, or is refused with a reason; and a payload that is one JSON object always matches
// the checksum of its own bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backends/web/record_codec.h"

namespace {

using namespace nb::web;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "record codec broke a promise: %s\n", what);
        std::abort();
    }
}

void checkDecoded(const DecodedRecord& d) {
    if (d.status != RecordStatus::Ok) {
        check(d.values.empty(), "a refused record gives no values");
        check(!d.detail.empty(), "a refusal says why");
        check(d.status != RecordStatus::FutureVersion || d.version > kRecordVersion,
              "only a newer version counts as one");
        return;
    }
    check(d.version == kRecordVersion, "a loaded record is of this version");
    const std::string again = encodeRecord(d.values);
    const DecodedRecord back = decodeRecord(again);
    check(back.status == RecordStatus::Ok && back.values == d.values, "what loads writes back and loads the same");
    check(encodeRecord(back.values) == again, "writing is stable");
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view ws = " \t\n\r";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkDecoded(decodeRecord(text));

    // The checksum covers the payload's bytes from its '{' to its '}', whatever lies around.
    const std::string_view payload = trimmed(text);
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", unsigned(fnv1a(payload)));
    const std::string sealed = "{\"version\":1,\"checksum\":\"" + std::string(sum) + "\",\"payload\":" +
                               std::string(text) + "}";
    const DecodedRecord d = decodeRecord(sealed);
    checkDecoded(d);
    // (The library takes a NUL byte for the end of its input, which the codec refuses, and
    // skips a byte-order mark only at the start of a whole text.)
    const bool oneObject = !payload.empty() && payload.front() == '{' &&
                           payload.find('\0') == std::string_view::npos && nlohmann::json::accept(payload);
    if (oneObject)
        check(d.status == RecordStatus::Ok || d.status == RecordStatus::BadValue,
              "a payload of one JSON object matches its own checksum");
    return 0;
}
