// Fuzz target: the browser's play history codec on arbitrary bytes, read as a whole record and,
// when the bytes are a JSON payload, sealed with the checksum the game would give it (which the
// fuzzer would hardly ever hit by chance). Besides not crashing, a history either loads and
// writes back as itself, or is refused with a reason and nothing half-read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backends/web/history_codec.h"

namespace {

using namespace nb::web;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "history codec broke a promise: %s\n", what);
        std::abort();
    }
}

void checkDecoded(const DecodedHistory& d) {
    if (d.status != RecordStatus::Ok) {
        check(d.records.empty() && d.summary.empty(), "a refused history gives nothing");
        check(!d.detail.empty(), "a refusal says why");
        check(d.status != RecordStatus::FutureVersion || d.version > kHistoryVersion, "only a newer version counts as one");
        return;
    }
    const std::string again = encodeHistory(d.records, d.summary);
    const DecodedHistory back = decodeHistory(again);
    check(back.status == RecordStatus::Ok, "what loads writes back readable");
    check(back.records == d.records && back.summary == d.summary, "what loads writes back the same");
    check(encodeHistory(back.records, back.summary) == again, "writing is stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkDecoded(decodeHistory(text));

    // The bytes as a payload, sealed as the game seals one: its checksum is over the payload as
    // the codec writes it (keys sorted, no spaces).
    const nlohmann::json payload = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return 0;
    const std::string canonical = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", unsigned(fnv1a(canonical)));
    checkDecoded(decodeHistory("{\"version\":1,\"checksum\":\"" + std::string(sum) + "\",\"payload\":" + canonical + "}"));
    return 0;
}
