#pragma once
// The browser's play history record: every kept play and the summary of the folded ones in one
// JSON text, with a version and a checksum like the progress record, under a key of its own so
// that neither can damage the other.
//
//   {"version":1,"checksum":"1b2c3d4e","payload":{"records":[...],"summary":{...}}}
//
// A record: {"id":"p-...","kind":"run","mode":"Add","started":"2026-12-24 18:05:09","score":3,
// "marks":"RRW","times":[812,1033,5000],"finished":true,"day":"","ranked":false}. The summary:
// {"folded":{"run Add":{"plays":..,"finished":..,"right":..,"wrong":..,"timeouts":..,
// "bestScore":..,"bestStreak":..,"timeBins":[[bin,count],...]}},"dailyDays":["2026-12-24"]}.
// The checksum is FNV-1a over the payload as this codec writes it (keys sorted, no spaces).
// Anything the game could not have written (a mark other than R, W and T, times that do not
// match the marks, a count below zero) is damage.
#include <string>
#include <string_view>
#include <vector>

#include "backends/web/record_codec.h"
#include "platform/history.h"

namespace nb::web {

inline constexpr int kHistoryVersion = 1;

std::string encodeHistory(const std::vector<PlayRecord>& records, const HistorySummary& summary);

struct DecodedHistory {
    RecordStatus status = RecordStatus::BadJson;
    std::vector<PlayRecord> records;  // only with Ok, as stored (oldest first)
    HistorySummary summary;
    int version = 0;
    std::string detail;
};

DecodedHistory decodeHistory(std::string_view text);

}  // namespace nb::web
