#pragma once
// The browser's progress record: every stored key in one JSON text, with a version and a
// checksum so that a damaged or foreign record is recognised instead of half-read.
//
//   {"version":1,"checksum":"1b2c3d4e","payload":{"Score":3,"highscore":12}}
//
// The checksum is 32-bit FNV-1a over the exact bytes of the payload value as stored, written
// as eight hex digits. Payload values are 32-bit signed integers; anything else is damage.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace nb::web {

inline constexpr int kRecordVersion = 1;

using Values = std::map<std::string, std::int32_t, std::less<>>;

std::uint32_t fnv1a(std::string_view bytes);

// The payload object, keys in sorted order, no spaces.
std::string encodePayload(const Values& values);
// The whole record for `values`, at the current version.
std::string encodeRecord(const Values& values);

enum class RecordStatus {
    Ok,
    BadJson,        // not JSON, or not shaped like a record (fields missing or of a wrong type)
    BadChecksum,    // the payload does not match its checksum
    FutureVersion,  // written by a newer game; not ours to read or overwrite
    BadValue,       // a payload value that is not a 32-bit integer, or a key given twice
};

struct DecodedRecord {
    RecordStatus status = RecordStatus::BadJson;
    Values values;       // only with Ok
    int version = 0;     // when the record said
    std::string detail;  // what was wrong, for the player's notice and the console
};

DecodedRecord decodeRecord(std::string_view text);

std::string_view statusName(RecordStatus s);

}  // namespace nb::web
