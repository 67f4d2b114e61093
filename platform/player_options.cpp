/*
 * Reads, sets and writes options by name. flag() maps the on/off names to their fields and
 * kMoreTime holds the spellings of the one option with four values, so setting, getting and the
 * line format agree. Lines from writeOptionLines give the same options back when readOptionLines
 * applies them to the same defaults.
 */
#include "platform/player_options.h"

#include <limits>

namespace nb {

float clockScale(MoreTime m) {
    switch (m) {
        case MoreTime::Off: return 1.0f;
        case MoreTime::OneAndHalf: return 1.5f;
        case MoreTime::Double: return 2.0f;
        case MoreTime::NoLimit: return std::numeric_limits<float>::infinity();
    }
    return 1.0f;
}

namespace {

// The pointer leads into o and lasts no longer than it does. Null means the name is no on/off
// option, which includes more_time.
bool* flag(PlayerOptions& o, std::string_view name) {
    if (name == "sound") return &o.sound;
    if (name == "reduced_motion") return &o.reducedMotion;
    if (name == "high_contrast") return &o.highContrast;
    if (name == "large_text") return &o.largeText;
    if (name == "voice") return &o.voice;
    return nullptr;
}

constexpr std::array<std::pair<MoreTime, std::string_view>, 4> kMoreTime{{
    {MoreTime::Off, "1"},
    {MoreTime::OneAndHalf, "1.5"},
    {MoreTime::Double, "2"},
    {MoreTime::NoLimit, "none"},
}};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view optionValues(std::string_view name) {
    if (name == "more_time") return "1, 1.5, 2 or none";
    // The probe only gives flag() an object to point into; its values are not read.
    PlayerOptions probe;
    return flag(probe, name) ? "on or off" : "";
}

bool setOption(PlayerOptions& o, std::string_view name, std::string_view value) {
    if (name == "more_time") {
        for (auto& [m, text] : kMoreTime)
            if (value == text) {
                o.moreTime = m;
                return true;
            }
        return false;
    }
    bool* f = flag(o, name);
    if (!f || (value != "on" && value != "off")) return false;
    *f = value == "on";
    return true;
}

std::string optionValue(const PlayerOptions& options, std::string_view name) {
    if (name == "more_time") {
        for (auto& [m, text] : kMoreTime)
            if (m == options.moreTime) return std::string(text);
        return "1";
    }
    // flag() takes a non-const reference, so it is given a copy.
    PlayerOptions o = options;
    const bool* f = flag(o, name);
    return f ? (*f ? "on" : "off") : "";
}

std::string writeOptionLines(const PlayerOptions& options, const PlayerOptions& defaults) {
    std::string out;
    for (std::string_view name : kOptionNames) {
        const std::string v = optionValue(options, name);
        // With sound on by default, switching it off writes "sound off" and leaving it on writes
        // nothing.
        if (v == optionValue(defaults, name)) continue;
        out += std::string(name) + " " + v + "\n";
    }
    return out;
}

PlayerOptions readOptionLines(std::string_view text, PlayerOptions defaults, std::string* problems) {
    int line = 0;
    while (!text.empty() || line == 0) {
        // Blank and comment rows are counted too, so a reported number is the row's place in the
        // text.
        ++line;
        const auto nl = text.find('\n');
        std::string_view row = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (row.empty() || row.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        const auto space = row.find_first_of(" \t");
        const std::string_view name = row.substr(0, space);
        // Several spaces or tabs may part name and value, but everything after them is the value:
        // "sound on # x" is refused.
        const std::string_view value = space == std::string_view::npos ? std::string_view{} : trim(row.substr(space));
        // defaults is this function's own copy and becomes the result. A refused line leaves it as
        // it was, and a later line for the same name overrides an earlier one.
        if (!setOption(defaults, name, value) && problems) {
            const std::string_view takes = optionValues(name);
            *problems += "line " + std::to_string(line) + ": " +
                         (takes.empty() ? "unknown option \"" + std::string(name) + "\""
                                        : std::string(name) + " takes " + std::string(takes)) +
                         "\n";
        }
        if (text.empty()) break;
    }
    return defaults;
}

}  // namespace nb
