/*
 * Turns the kept plays and the folded summary into one JSON text, and reads such a text back.
 * Encoding builds the payload, hashes its exact characters and wraps both with a version. Decoding
 * walks the parsed document with a Reader that holds on to its first failure, then writes the
 * values it read out again and compares that text's hash with the stored checksum. Both directions
 * therefore share payloadText(), and a change to what it writes makes histories already stored
 * fail their checksum.
 */
#include "backends/web/history_codec.h"

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

namespace nb::web {

namespace {

using Json = nlohmann::json;
// 86,400,000 ms, which fits in 32 bits, so a time that passes this limit can be narrowed without
// loss.
constexpr std::int64_t kMaxQuestionMs = 24LL * 3600 * 1000;

// Eight digits and the terminator fill the buffer. The checksum is compared as text, so the zero
// padding and lower case count: 42 must give "0000002a".
std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", unsigned(v));
    return buf;
}

// The names here must stay those that Reader::record() looks up. Their order does not matter,
// since the JSON library sorts an object's keys.
Json recordJson(const PlayRecord& r) {
    return Json{{"id", r.id},           {"kind", std::string(kindName(r.kind))},
                {"mode", r.mode},       {"started", r.startedAt},
                {"score", r.score},     {"marks", r.marks},
                {"times", r.timesMs},   {"finished", r.finished},
                {"day", r.day},         {"ranked", r.ranked}};
}

// Time bins are stored sparsely, as pairs of index and count: counts 0, 0, 5 become [[2,5]]. The
// reader leaves an unlisted bin as a new FoldedPlays has it.
Json foldedJson(const FoldedPlays& f) {
    Json bins = Json::array();
    for (std::size_t i = 0; i < f.timeBins.size(); ++i)
        if (f.timeBins[i] != 0) bins.push_back(Json::array({i, f.timeBins[i]}));
    return Json{{"plays", f.plays},         {"finished", f.finished}, {"right", f.right},
                {"wrong", f.wrong},         {"timeouts", f.timeouts}, {"bestScore", f.bestScore},
                {"bestStreak", f.bestStreak}, {"timeBins", bins}};
}

// Its result is hashed character by character, when a history is written and again when it is
// read, so the same values must give the same text.
std::string payloadText(const std::vector<PlayRecord>& records, const HistorySummary& summary) {
    // Made an array, and the folded map an object, from the start: a default Json is null, and an
    // empty history would then be written with nulls that field() refuses for their type.
    Json list = Json::array();
    for (const PlayRecord& r : records) list.push_back(recordJson(r));
    Json folded = Json::object();
    for (const auto& [key, f] : summary.folded) folded[key] = foldedJson(f);
    Json payload{{"records", list}, {"summary", Json{{"folded", folded}, {"dailyDays", summary.dailyDays}}}};
    // No indent and no spaces, with non-ASCII text left as it is. Invalid UTF-8 is written as the
    // replacement character instead of raising an error.
    return payload.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads a payload, stopping at the first thing the game could not have written (no
// exceptions: the browser build has none).
class Reader {
public:
    bool ok() const { return status_ == RecordStatus::Ok; }
    RecordStatus status() const { return status_; }
    const std::string& detail() const { return detail_; }

    // Only the first failure is recorded. Callers may go on reading after it, and the detail still
    // names what went wrong first.
    bool fail(RecordStatus status, std::string detail) {
        if (ok()) {
            status_ = status;
            detail_ = std::move(detail);
        }
        return false;
    }

    // Gives a pointer into the document, so the document must outlive it, or null once anything
    // has failed. The integer case is apart because the parser stores 3 as unsigned and -3 as
    // signed: comparing types exactly would refuse every count that is not negative. A number
    // written as 3.0 is a float and is refused.
    const Json* field(const Json& o, const char* name, Json::value_t type, const std::string& where) {
        if (!ok()) return nullptr;
        auto it = o.find(name);
        const bool integer = type == Json::value_t::number_integer;
        if (it == o.end() || (integer ? !it->is_number_integer() : it->type() != type)) {
            fail(RecordStatus::BadJson, where + " has no " + name + " of the right type");
            return nullptr;
        }
        return &*it;
    }
    // The range is checked on the 64-bit value before narrowing, so 3000000000 is refused instead
    // of wrapping to a negative number. The 0 returned on failure means nothing by itself; ok()
    // tells.
    std::int32_t int32(const Json& o, const char* name, const std::string& where, std::int64_t min = INT32_MIN) {
        const Json* v = field(o, name, Json::value_t::number_integer, where);
        if (!v) return 0;
        const std::int64_t x = wide(*v);
        if (x < min || x > INT32_MAX) {
            fail(RecordStatus::BadValue, where + " has a " + name + " out of range");
            return 0;
        }
        return std::int32_t(x);
    }
    // Empty after a failure, but also for a stored empty string, which is valid for a day. Where
    // the difference matters the caller asks ok().
    std::string text(const Json& o, const char* name, const std::string& where) {
        const Json* v = field(o, name, Json::value_t::string, where);
        return v ? v->get<std::string>() : std::string();
    }
    bool flag(const Json& o, const char* name, const std::string& where) {
        const Json* v = field(o, name, Json::value_t::boolean, where);
        return v && v->get<bool>();
    }
    // Caps an unsigned value too large for 64 signed bits, so that it fails the range checks. A
    // plain cast would turn 18446744073709551615 into -1, which int32() would accept as a score.
    static std::int64_t wide(const Json& v) {
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(v.get<std::uint64_t>());
        return v.get<std::int64_t>();
    }

    // The index serves only the messages: the first play is "play 1" until its id is known, and is
    // named by the id from then on. After a failure the record returned is partly filled.
    PlayRecord record(const Json& j, std::size_t index) {
        PlayRecord r;
        std::string where = "play " + std::to_string(index + 1);
        if (!j.is_object()) {
            fail(RecordStatus::BadJson, where + " is not an object");
            return r;
        }
        r.id = text(j, "id", where);
        if (ok() && r.id.empty()) fail(RecordStatus::BadValue, where + " has no id");
        if (!ok()) return r;
        where = "the play \"" + r.id + "\"";
        const auto kind = kindNamed(text(j, "kind", where));
        if (ok() && !kind) fail(RecordStatus::BadValue, where + " is of an unknown kind");
        if (kind) r.kind = *kind;
        r.mode = text(j, "mode", where);
        r.startedAt = text(j, "started", where);
        r.score = int32(j, "score", where);
        r.marks = text(j, "marks", where);
        for (char m : r.marks)
            if (m != char(Outcome::Right) && m != char(Outcome::Wrong) && m != char(Outcome::TimeOut))
                fail(RecordStatus::BadValue, where + " has a mark that is not R, W or T");
        // Marks and times run in parallel, one time for each mark, so "RRW" needs exactly three
        // times.
        if (const Json* times = field(j, "times", Json::value_t::array, where)) {
            if (times->size() != r.marks.size()) fail(RecordStatus::BadValue, where + " has times that do not match its marks");
            for (const Json& t : *times) {
                // Also ends the loop at once when the sizes above did not match.
                if (!ok()) break;
                // Anything but an integer becomes -1 and fails the same check as a negative time:
                // 812.5 is refused, while 0 and the limit itself pass.
                const std::int64_t ms = t.is_number_integer() ? wide(t) : -1;
                if (ms < 0 || ms > kMaxQuestionMs) fail(RecordStatus::BadValue, where + " has a time that is not 0 to 24 h in ms");
                else r.timesMs.push_back(std::int32_t(ms));
            }
        }
        r.finished = flag(j, "finished", where);
        r.day = text(j, "day", where);
        r.ranked = flag(j, "ranked", where);
        return r;
    }

    // The counts have a floor of zero. The best score has none, because a play's score may be
    // negative too.
    FoldedPlays folded(const Json& j, const std::string& key) {
        FoldedPlays f;
        const std::string where = "the summary of \"" + key + "\"";
        if (!j.is_object()) {
            fail(RecordStatus::BadJson, where + " is not an object");
            return f;
        }
        f.plays = int32(j, "plays", where, 0);
        f.finished = int32(j, "finished", where, 0);
        f.right = int32(j, "right", where, 0);
        f.wrong = int32(j, "wrong", where, 0);
        f.timeouts = int32(j, "timeouts", where, 0);
        f.bestScore = int32(j, "bestScore", where);
        f.bestStreak = int32(j, "bestStreak", where, 0);
        if (const Json* bins = field(j, "timeBins", Json::value_t::array, where)) {
            for (const Json& bin : *bins) {
                if (!ok()) break;
                if (!bin.is_array() || bin.size() != 2 || !bin[0].is_number_integer() || !bin[1].is_number_integer()) {
                    fail(RecordStatus::BadValue, where + " has a time bin that is not [bin, count]");
                    break;
                }
                // Both numbers are checked at full width before the index is used on the array and
                // the count is narrowed.
                const std::int64_t i = wide(bin[0]), n = wide(bin[1]);
                if (i < 0 || i >= FoldedPlays::kTimeBins || n < 0 || n > INT32_MAX)
                    fail(RecordStatus::BadValue, where + " has a time bin out of range");
                else f.timeBins[std::size_t(i)] = std::int32_t(n);
            }
        }
        return f;
    }

private:
    RecordStatus status_ = RecordStatus::Ok;
    std::string detail_;
};

}  // namespace

// The wrapper is joined by hand so that the characters hashed are the very ones stored. Nothing
// needs escaping: the version is a number, the checksum is hex digits and the payload is JSON
// already.
std::string encodeHistory(const std::vector<PlayRecord>& records, const HistorySummary& summary) {
    const std::string payload = payloadText(records, summary);
    return "{\"version\":" + std::to_string(kHistoryVersion) + ",\"checksum\":\"" + hex8(fnv1a(payload)) +
           "\",\"payload\":" + payload + "}";
}

// Gives either the whole history with Ok, or a status and a detail with no records and an empty
// summary. Since the payload is written out anew for the checksum, spacing and key order in the
// stored text do not matter.
DecodedHistory decodeHistory(std::string_view text) {
    DecodedHistory out;
    // Parsing without exceptions: bad text gives a discarded value, and the result keeps the
    // BadJson status it was created with.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.detail = "not JSON";
        return out;
    }
    Reader in;
    const std::string top = "the history";
    // The version comes before everything else, so a newer layout is reported as FutureVersion and
    // not as damage for fields this code does not find.
    out.version = in.int32(doc, "version", top);
    if (in.ok() && out.version > kHistoryVersion) {
        out.status = RecordStatus::FutureVersion;
        out.detail = "version " + std::to_string(out.version);
        return out;
    }
    if (in.ok() && out.version < 1) in.fail(RecordStatus::BadValue, "the history has version " + std::to_string(out.version));
    const std::string checksum = in.text(doc, "checksum", top);
    // From here a null pointer carries a failure onward: without a payload there are no records
    // and no summary to look into, and the first failure stays in the reader.
    const Json* payload = in.field(doc, "payload", Json::value_t::object, top);
    const Json* records = payload ? in.field(*payload, "records", Json::value_t::array, top) : nullptr;
    std::set<std::string> ids;
    if (records) {
        for (const Json& r : *records) {
            // A play that fails has already been added when the loop stops; the clearing at the
            // end takes it out again.
            out.records.push_back(in.record(r, out.records.size()));
            if (!in.ok()) break;
            // HistoryStore finds and replaces plays by id, so an id must stand for one play.
            if (!ids.insert(out.records.back().id).second)
                in.fail(RecordStatus::BadValue, "the play \"" + out.records.back().id + "\" is there twice");
        }
    }
    const Json* summary = payload ? in.field(*payload, "summary", Json::value_t::object, top) : nullptr;
    const Json* folded = summary ? in.field(*summary, "folded", Json::value_t::object, "the summary") : nullptr;
    if (folded)
        for (const auto& [key, f] : folded->items()) {
            out.summary.folded[key] = in.folded(f, key);
            if (!in.ok()) break;
        }
    const Json* days = summary ? in.field(*summary, "dailyDays", Json::value_t::array, "the summary") : nullptr;
    if (days)
        for (const Json& d : *days) {
            if (!d.is_string()) {
                in.fail(RecordStatus::BadValue, "the summary has a day that is not text");
                break;
            }
            out.summary.dailyDays.push_back(d.get<std::string>());
        }
    // The checksum covers the payload as the game writes it; every value read above is one it writes.
    if (in.ok() && hex8(fnv1a(payloadText(out.records, out.summary))) != checksum)
        in.fail(RecordStatus::BadChecksum, "the history does not match its checksum");
    // Drops whatever was read before the failure, so a caller cannot take part of a history for
    // the whole.
    if (!in.ok()) {
        out.status = in.status();
        out.detail = in.detail();
        out.records.clear();
        out.summary = {};
        return out;
    }
    out.status = RecordStatus::Ok;
    return out;
}

}  // namespace nb::web
