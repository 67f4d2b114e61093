#pragma once
// The history as a CSV file the player can keep or open in a spreadsheet (RFC 4180: a header,
// one line a play, CRLF line ends, fields quoted where they hold a comma, a quote or a line
// break). A play's answers are its marks (R right, W wrong, T time-out) and the time of each
// in milliseconds, separated by spaces.
#include <string>
#include <string_view>
#include <vector>

#include "platform/history.h"

namespace nb {

inline constexpr std::string_view kHistoryFileName = "history.csv";
inline constexpr std::string_view kHistoryMimeType = "text/csv";

std::string historyCsv(const std::vector<PlayRecord>& records);

}  // namespace nb
