#include "backends/web/record_codec.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace nb::web {

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

namespace {

using Json = nlohmann::json;

std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", unsigned(v));
    return buf;
}

// Reads the text for the parser and counts the bytes it has taken, so that the reader below
// can find the payload's exact bytes (the checksum covers them as stored, spaces and all).
class CountingInput {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingInput(const char* at, std::size_t* taken) : at_(at), taken_(taken) {}
    reference operator*() const { return *at_; }
    CountingInput& operator++() {
        ++at_;
        ++*taken_;
        return *this;
    }
    CountingInput operator++(int) {
        CountingInput before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingInput& o) const { return at_ == o.at_; }

private:
    const char* at_;
    std::size_t* taken_;
};

// A value of the record's own fields, as far as the checks below care.
struct Scalar {
    enum class Kind { Integer, OtherNumber, String, Other } kind = Kind::Other;
    std::int64_t integer = 0;  // Integer: within 64 bits
    std::string text;          // String
};

// The record's fields, gathered while the parser walks the text. Every event is taken (none
// stops the parse), so a syntax error anywhere is reported as such first.
class RecordReader {
public:
    explicit RecordReader(const std::size_t& taken) : taken_(taken) {}

    // The parser's events (nlohmann's SAX interface).
    bool null() { return scalar({}); }
    bool boolean(bool) { return scalar({}); }
    bool number_integer(Json::number_integer_t v) { return scalar({Scalar::Kind::Integer, v, {}}); }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return scalar({Scalar::Kind::OtherNumber, 0, {}});
        return scalar({Scalar::Kind::Integer, std::int64_t(v), {}});
    }
    bool number_float(Json::number_float_t, const Json::string_t&) {
        return scalar({Scalar::Kind::OtherNumber, 0, {}});
    }
    bool string(Json::string_t& s) { return scalar({Scalar::Kind::String, 0, std::move(s)}); }
    bool binary(Json::binary_t&) { return scalar({}); }
    bool start_object(std::size_t) {
        if (depth_ == 0) rootIsObject_ = true;
        if (depth_ == 1 && rootKey_ == "payload" && payloads_ == 1) {
            payloadIsObject_ = true;
            inPayload_ = true;
            payloadBegin_ = taken_ - 1;  // the '{' was the last byte taken
        }
        if (depth_ == 2 && inPayload_) notAnInteger();
        ++depth_;
        return true;
    }
    bool end_object() {
        --depth_;
        if (depth_ == 1 && inPayload_) {
            inPayload_ = false;
            payloadEnd_ = taken_;  // just past the '}'
        }
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 2 && inPayload_) notAnInteger();
        ++depth_;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool key(Json::string_t& k) {
        if (depth_ == 1) {
            if (k == "version") ++versions_;
            if (k == "checksum") ++checksums_;
            if (k == "payload") ++payloads_;
            rootKey_ = std::move(k);
        } else if (depth_ == 2 && inPayload_) {
            payloadKey_ = std::move(k);
        }
        return true;
    }
    bool parse_error(std::size_t at, const std::string&, const Json::exception& e) {
        // The library says "[json.exception.parse_error.101] parse error at line 1, column 2:
        // syntax error ... - invalid literal; last read: '...'; expected ...". The player's
        // notice gets the byte and the reason, without the bytes last read (any bytes at all).
        std::string_view what = e.what();
        if (auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
        std::string reason(what);
        if (auto read = reason.find("; last read: '"); read != std::string::npos) {
            const auto expected = reason.rfind("'; expected ");
            reason = reason.substr(0, read) + (expected != std::string::npos && expected > read
                                                   ? reason.substr(expected + 1)
                                                   : std::string());
        }
        error_ = "not JSON at byte " + std::to_string(at) + ": " + reason;
        return false;
    }

    DecodedRecord decode(std::string_view text) &&;

private:
    bool scalar(Scalar v) {
        if (depth_ == 1) {
            if (rootKey_ == "version" && versions_ == 1) version_ = v;
            if (rootKey_ == "checksum" && checksums_ == 1) checksum_ = std::move(v);
        } else if (depth_ == 2 && inPayload_) {
            if (v.kind != Scalar::Kind::Integer || v.integer < std::numeric_limits<std::int32_t>::min() ||
                v.integer > std::numeric_limits<std::int32_t>::max()) {
                notAnInteger();
            } else if (!values_.emplace(payloadKey_, std::int32_t(v.integer)).second) {
                problem("\"" + payloadKey_ + "\" is given twice");
            }
        }
        return true;
    }
    void notAnInteger() { problem("\"" + payloadKey_ + "\" is not a 32-bit integer"); }
    void problem(std::string what) {
        if (!valueProblem_) valueProblem_ = std::move(what);
    }

    const std::size_t& taken_;
    int depth_ = 0;
    std::string rootKey_, payloadKey_;
    bool rootIsObject_ = false;
    int versions_ = 0, checksums_ = 0, payloads_ = 0;
    Scalar version_, checksum_;
    bool payloadIsObject_ = false, inPayload_ = false;
    std::size_t payloadBegin_ = 0, payloadEnd_ = 0;
    Values values_;
    std::optional<std::string> valueProblem_;
    std::string error_;
};

DecodedRecord bad(RecordStatus s, std::string detail, int version = 0) {
    DecodedRecord d;
    d.status = s;
    d.detail = std::move(detail);
    d.version = version;
    return d;
}

DecodedRecord RecordReader::decode(std::string_view text) && {
    if (!error_.empty()) return bad(RecordStatus::BadJson, error_);
    if (!rootIsObject_) return bad(RecordStatus::BadJson, "not a JSON object");

    if (versions_ != 1 || (version_.kind != Scalar::Kind::Integer && version_.kind != Scalar::Kind::OtherNumber))
        return bad(RecordStatus::BadJson, "no version");
    if (version_.kind != Scalar::Kind::Integer || version_.integer < std::numeric_limits<std::int32_t>::min() ||
        version_.integer > std::numeric_limits<std::int32_t>::max())
        return bad(RecordStatus::BadJson, "version is not an integer");
    const int ver = int(version_.integer);
    // A newer game may have changed everything else; only the version is read.
    if (ver > kRecordVersion) return bad(RecordStatus::FutureVersion, "version " + std::to_string(ver), ver);
    if (ver < 1) return bad(RecordStatus::BadJson, "unknown version " + std::to_string(ver), ver);

    if (checksums_ != 1 || checksum_.kind != Scalar::Kind::String || checksum_.text.size() != 8)
        return bad(RecordStatus::BadJson, "no checksum", ver);
    std::uint32_t want = 0;
    const char* sum = checksum_.text.data();
    if (auto [end, ec] = std::from_chars(sum, sum + 8, want, 16); ec != std::errc() || end != sum + 8)
        return bad(RecordStatus::BadJson, "no checksum", ver);
    if (payloads_ != 1 || !payloadIsObject_) return bad(RecordStatus::BadJson, "no payload", ver);
    // The payload's place as the parser took it: from its '{' to its '}'.
    if (payloadEnd_ <= payloadBegin_ || payloadEnd_ > text.size() || text[payloadBegin_] != '{' ||
        text[payloadEnd_ - 1] != '}')
        return bad(RecordStatus::BadJson, "the payload's bytes cannot be found", ver);

    const std::uint32_t got = fnv1a(text.substr(payloadBegin_, payloadEnd_ - payloadBegin_));
    if (got != want)
        return bad(RecordStatus::BadChecksum, "checksum " + checksum_.text + " but the payload sums to " + hex8(got),
                   ver);
    if (valueProblem_) return bad(RecordStatus::BadValue, *valueProblem_, ver);

    DecodedRecord d;
    d.status = RecordStatus::Ok;
    d.version = ver;
    d.values = std::move(values_);
    return d;
}

}  // namespace

std::string encodePayload(const Values& values) {
    // The library writes keys in sorted order with no spaces. A key that is not UTF-8 cannot be
    // JSON; its bad bytes become U+FFFD rather than stopping the save (the game's keys are ASCII).
    return Json(values).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string encodeRecord(const Values& values) {
    const std::string payload = encodePayload(values);
    return "{\"version\":" + std::to_string(kRecordVersion) + ",\"checksum\":\"" + hex8(fnv1a(payload)) +
           "\",\"payload\":" + payload + "}";
}

DecodedRecord decodeRecord(std::string_view text) {
    // The library reads a NUL byte as the end of the text, which would let anything after one
    // pass unread; JSON has no place for one outside a string, and none inside.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return bad(RecordStatus::BadJson, "not JSON at byte " + std::to_string(nul + 1) + ": a NUL byte");
    std::size_t taken = 0;
    RecordReader reader(taken);
    const CountingInput first(text.data(), &taken), last(text.data() + text.size(), &taken);
    Json::sax_parse(first, last, &reader);
    return std::move(reader).decode(text);
}

std::string_view statusName(RecordStatus s) {
    switch (s) {
        case RecordStatus::Ok: return "ok";
        case RecordStatus::BadJson: return "not a progress record";
        case RecordStatus::BadChecksum: return "checksum mismatch";
        case RecordStatus::FutureVersion: return "from a newer version of the game";
        case RecordStatus::BadValue: return "a value out of range";
    }
    return "?";
}

}  // namespace nb::web
