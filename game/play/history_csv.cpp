/*
 * Builds the whole file in one string, a header and then a line per record. The values are listed
 * by hand in the header's order, so a new column must go into both lists at the same place.
 */
#include "game/play/history_csv.h"

namespace nb {

namespace {

std::string field(std::string_view v) {
    if (v.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(v);
    std::string out = "\"";
    for (char c : v) {
        // An inner quote is doubled: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string historyCsv(const std::vector<PlayRecord>& records) {
    std::string out =
        "id,kind,mode,started_at,day,ranked,finished,score,questions,right,wrong,timeouts,marks,times_ms\r\n";
    for (const PlayRecord& r : records) {
        std::string times;
        for (std::int32_t ms : r.timesMs) times += (times.empty() ? "" : " ") + std::to_string(ms);
        for (const std::string& f :
             {field(r.id), std::string(kindName(r.kind)), field(r.mode), field(r.startedAt), field(r.day),
              std::string(r.ranked ? "yes" : "no"), std::string(r.finished ? "yes" : "no"), std::to_string(r.score),
              std::to_string(r.questions()), std::to_string(r.count(Outcome::Right)),
              std::to_string(r.count(Outcome::Wrong)), std::to_string(r.count(Outcome::TimeOut)), field(r.marks),
              times})
            out += f + ",";
        // Every value is followed by a comma, so the last comma is overwritten to start the line
        // end: "1,2," becomes "1,2" and CRLF.
        out.back() = '\r';
        out += '\n';
    }
    return out;
}

}  // namespace nb
