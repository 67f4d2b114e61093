#pragma once
// The play history's rows in the progress file: the table a schema step makes, and one play
// record to and from a row. A row the game could not have written (an unknown kind, marks
// other than R, W and T, times that do not match them) is refused with the reason, as a prefs
// row of another type is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/history.h"

struct sqlite3_stmt;

namespace nb::storerows {

// The table, and its columns as pragma_table_info lists them ("name:primary-key position").
extern const char* const kPlaysTable;
extern const char* const kPlaysShape;
// The statements the store prepares over it.
extern const char* const kSelectPlays;
extern const char* const kUpsertPlay;
extern const char* const kRemovePlays;
extern const char* const kRemovePlay;

// "812,1033,5000": one time per question, in milliseconds.
std::string timesText(const std::vector<std::int32_t>& ms);
// The times of `count` questions, or nothing when the text is not that.
std::optional<std::vector<std::int32_t>> parseTimes(std::string_view text, std::size_t count);

// The row the statement of kSelectPlays stands on, or nothing (with `why`).
std::optional<PlayRecord> playOfRow(sqlite3_stmt* stmt, std::string& why);
// Binds a record to the parameters of kUpsertPlay.
void bindPlay(sqlite3_stmt* stmt, const PlayRecord& r, std::string& timesScratch);

}  // namespace nb::storerows
