#include "backends/web/record_codec.h"

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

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

void appendString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);  // UTF-8 passes through as it is
                }
        }
    }
    out += '"';
}

std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", unsigned(v));
    return buf;
}

// Just enough JSON for the record: a small tree with each value's place in the text.
struct Member;
struct Node {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    std::string text;  // String: the decoded string; Number: the token as written
    std::vector<Member> members;  // a vector may hold a type not yet complete; a pair may not
    std::vector<Node> items;
    std::size_t begin = 0, end = 0;
};
struct Member {
    std::string key;
    Node value;
};

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    bool document(Node& out) {
        ws();
        if (!value(out, 0)) return false;
        ws();
        if (i_ != s_.size()) return fail("text after the record");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    static constexpr int kMaxDepth = 32;

    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(i_);
        return false;
    }
    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return fail("unexpected character");
        i_ += w.size();
        return true;
    }

    bool value(Node& n, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        if (i_ >= s_.size()) return fail("unexpected end");
        n.begin = i_;
        bool ok = false;
        switch (s_[i_]) {
            case '{': ok = object(n, depth); break;
            case '[': ok = array(n, depth); break;
            case '"': n.type = Node::Type::String; ok = string(n.text); break;
            case 't': n.type = Node::Type::Bool; ok = word("true"); break;
            case 'f': n.type = Node::Type::Bool; ok = word("false"); break;
            case 'n': n.type = Node::Type::Null; ok = word("null"); break;
            default: n.type = Node::Type::Number; ok = number(n.text); break;
        }
        n.end = i_;
        return ok;
    }

    bool object(Node& n, int depth) {
        n.type = Node::Type::Object;
        ++i_;
        ws();
        if (eat('}')) return true;
        for (;;) {
            ws();
            std::string key;
            if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a key");
            if (!string(key)) return false;
            ws();
            if (!eat(':')) return fail("expected ':'");
            ws();
            Node child;
            if (!value(child, depth + 1)) return false;
            n.members.push_back({std::move(key), std::move(child)});
            ws();
            if (eat('}')) return true;
            if (!eat(',')) return fail("expected ',' or '}'");
        }
    }

    bool array(Node& n, int depth) {
        n.type = Node::Type::Array;
        ++i_;
        ws();
        if (eat(']')) return true;
        for (;;) {
            ws();
            Node child;
            if (!value(child, depth + 1)) return false;
            n.items.push_back(std::move(child));
            ws();
            if (eat(']')) return true;
            if (!eat(',')) return fail("expected ',' or ']'");
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool hex4(std::uint32_t& v) {
        if (i_ + 4 > s_.size()) return fail("short \\u escape");
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = hexDigit(s_[i_ + k]);
            if (d < 0) return fail("bad \\u escape");
            v = v * 16 + std::uint32_t(d);
        }
        i_ += 4;
        return true;
    }
    static void utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xc0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += char(0xe0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        } else {
            out += char(0xf0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3f));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        }
    }

    bool string(std::string& out) {
        ++i_;  // the opening quote
        for (;;) {
            if (i_ >= s_.size()) return fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += char(c);
                continue;
            }
            if (i_ >= s_.size()) return fail("unterminated escape");
            const char e = s_[i_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xd800 && cp < 0xdc00) {
                        std::uint32_t lo = 0;
                        if (!eat('\\') || !eat('u') || !hex4(lo) || lo < 0xdc00 || lo >= 0xe000)
                            return fail("unpaired surrogate");
                        cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
                    } else if (cp >= 0xdc00 && cp < 0xe000) {
                        return fail("unpaired surrogate");
                    }
                    utf8(out, cp);
                    break;
                }
                default: return fail("bad escape");
            }
        }
    }

    bool number(std::string& token) {
        const std::size_t start = i_;
        auto digits = [&] {
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ > from;
        };
        eat('-');
        if (eat('0')) {
        } else if (!digits()) {
            return fail("unexpected character");
        }
        if (eat('.') && !digits()) return fail("bad number");
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (!eat('+')) eat('-');
            if (!digits()) return fail("bad number");
        }
        token.assign(s_.substr(start, i_ - start));
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
};

const Node* member(const Node& obj, std::string_view key, int& count) {
    const Node* found = nullptr;
    count = 0;
    for (auto& m : obj.members)
        if (m.key == key) {
            found = &m.value;
            ++count;
        }
    return found;
}

// A JSON number token that is an integer within the range; no fraction or exponent.
bool integerToken(const std::string& token, long long lo, long long hi, long long& out) {
    const char* b = token.data();
    const char* e = b + token.size();
    long long v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

DecodedRecord bad(RecordStatus s, std::string detail, int version = 0) {
    DecodedRecord d;
    d.status = s;
    d.detail = std::move(detail);
    d.version = version;
    return d;
}

}  // namespace

std::string encodePayload(const Values& values) {
    std::string out = "{";
    bool first = true;
    for (auto& [k, v] : values) {
        if (!first) out += ',';
        first = false;
        appendString(out, k);
        out += ':';
        out += std::to_string(v);
    }
    out += '}';
    return out;
}

std::string encodeRecord(const Values& values) {
    const std::string payload = encodePayload(values);
    std::string out = "{\"version\":" + std::to_string(kRecordVersion) + ",\"checksum\":\"" +
                      hex8(fnv1a(payload)) + "\",\"payload\":";
    out += payload;
    out += '}';
    return out;
}

DecodedRecord decodeRecord(std::string_view text) {
    Node root;
    Parser parser(text);
    if (!parser.document(root)) return bad(RecordStatus::BadJson, "not JSON: " + parser.error());
    if (root.type != Node::Type::Object) return bad(RecordStatus::BadJson, "not a JSON object");

    int n = 0;
    const Node* version = member(root, "version", n);
    if (!version || n > 1 || version->type != Node::Type::Number)
        return bad(RecordStatus::BadJson, "no version");
    long long ver = 0;
    if (!integerToken(version->text, -(1ll << 31), (1ll << 31) - 1, ver))
        return bad(RecordStatus::BadJson, "version is not an integer");
    // A newer game may have changed everything else; only the version is read.
    if (ver > kRecordVersion)
        return bad(RecordStatus::FutureVersion, "version " + std::to_string(ver), int(ver));
    if (ver < 1) return bad(RecordStatus::BadJson, "unknown version " + std::to_string(ver), int(ver));

    const Node* checksum = member(root, "checksum", n);
    if (!checksum || n > 1 || checksum->type != Node::Type::String || checksum->text.size() != 8)
        return bad(RecordStatus::BadJson, "no checksum", int(ver));
    std::uint32_t want = 0;
    {
        const char* b = checksum->text.data();
        auto [p, ec] = std::from_chars(b, b + 8, want, 16);
        if (ec != std::errc() || p != b + 8) return bad(RecordStatus::BadJson, "no checksum", int(ver));
    }
    const Node* payload = member(root, "payload", n);
    if (!payload || n > 1 || payload->type != Node::Type::Object)
        return bad(RecordStatus::BadJson, "no payload", int(ver));

    const std::uint32_t got = fnv1a(text.substr(payload->begin, payload->end - payload->begin));
    if (got != want)
        return bad(RecordStatus::BadChecksum,
                   "checksum " + checksum->text + " but the payload sums to " + hex8(got), int(ver));

    DecodedRecord d;
    d.version = int(ver);
    for (auto& [k, v] : payload->members) {
        long long value = 0;
        if (v.type != Node::Type::Number ||
            !integerToken(v.text, -(1ll << 31), (1ll << 31) - 1, value))
            return bad(RecordStatus::BadValue, "\"" + k + "\" is not a 32-bit integer", int(ver));
        if (!d.values.emplace(k, std::int32_t(value)).second)
            return bad(RecordStatus::BadValue, "\"" + k + "\" is given twice", int(ver));
    }
    d.status = RecordStatus::Ok;
    return d;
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
