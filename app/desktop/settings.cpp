/*
 * Turns a TOML settings file into a Settings value that starts from the defaults and is
 * overwritten key by key. loadSettingsFile reads the text and passes it to parseSettings, which
 * parses it and has apply() walk the tables against the rules in schema(); each rule checks one
 * value and stores it. The first problem ends the work and comes back as a SettingsError with
 * file, line and key where known. Settings reach the result only after every key has passed, so a
 * failed parse leaves it at the defaults.
 */
#include "app/desktop/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <fmt/format.h>

#include "platform/text.h"

namespace nb::desktop {

GameConfig Settings::gameConfig() const {
    GameConfig c;
    c.adGameId = ads.gameId;
    c.adTestMode = ads.testMode;
    c.storeLink = store.link;
    return c;
}

PlayerOptions Settings::playerOptions() const {
    PlayerOptions o;
    // The file speaks of mute and the game of sound, so the value is inverted: mute = true gives
    // sound = false.
    o.sound = !game.mute;
    o.reducedMotion = game.reducedMotion;
    o.moreTime = game.moreTime;
    o.highContrast = game.highContrast;
    o.largeText = game.largeText;
    o.voice = game.voice;
    return o;
}

std::string SettingsError::text() const {
    std::string s = escapeControls(file);
    if (line > 0) s += fmt::format(":{}", line);
    s += ": ";
    if (!key.empty()) s += escapeControls(key) + ": ";
    return s + escapeControls(message);
}

namespace {

struct Failure {
    int line;
    std::string key;
    std::string message;
};

int lineOf(const toml::source_region& r) { return int(r.begin.line); }

// The phrase completes messages of the form "must be ..., not ...", hence the article in it. The
// default case takes TOML's date, time and date-time types.
std::string_view typeName(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        default: return "a date or time";
    }
}

bool hasControl(std::string_view s) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and UTF-8
    // letters would count as control characters.
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// One key of a table: what it must be and where it goes.
struct Rule {
    std::string_view name;
    // Returns nothing when the value was accepted and stored; on an error text the setting has not
    // been written.
    std::function<std::optional<std::string>(const toml::node&, Settings&)> apply;  // error text
};

std::optional<std::string> boolean(const toml::node& n, bool& out) {
    if (auto* b = n.as_boolean()) {
        out = b->get();
        return std::nullopt;
    }
    return fmt::format("must be true or false, not {}", typeName(n));
}

std::optional<std::string> windowSide(const toml::node& n, int& out, int min) {
    auto* i = n.as_integer();
    if (!i) return fmt::format("must be a whole number of pixels, not {}", typeName(n));
    const std::int64_t v = i->get();
    // The range is checked on the 64-bit value before narrowing: 4294968096 cast first would wrap
    // to 800 and could pass.
    if (v < min || v > kMaxWindowSide)
        return fmt::format("must be between {} and {} pixels (found {})", min, kMaxWindowSide, v);
    out = int(v);
    return std::nullopt;
}

const std::vector<std::pair<std::string_view, std::vector<Rule>>>& schema() {
    // Built on the first call and shared afterwards, so the begin() and end() that apply() takes
    // from separate calls belong to the same vector.
    static const std::vector<std::pair<std::string_view, std::vector<Rule>>> s{
        {"ads",
         {{"game_id",
           [](const toml::node& n, Settings& out) -> std::optional<std::string> {
               auto* str = n.as_string();
               // A bare number is refused even with seven digits; TOML integers cannot start with
               // 0, so only a string can hold every such id.
               if (!str) return fmt::format("must be seven digits in quotes, e.g. \"{}\", not {}", GameConfig().adGameId,
                                         typeName(n));
               const std::string& v = str->get();
               if (!validAdGameId(v))
                   return fmt::format("must be seven digits, e.g. \"{}\" (found \"{}\")", GameConfig().adGameId, v);
               out.ads.gameId = v;
               return std::nullopt;
           }},
          {"test_mode", [](const toml::node& n, Settings& out) { return boolean(n, out.ads.testMode); }}}},
        {"store",
         {{"link",
           [](const toml::node& n, Settings& out) -> std::optional<std::string> {
               auto* str = n.as_string();
               if (!str) return fmt::format("must be a web address in quotes, not {}", typeName(n));
               const std::string& v = str->get();
               if (!validStoreLink(v))
                   return fmt::format("must be a web address starting with https:// (found \"{}\")", v);
               out.store.link = v;
               return std::nullopt;
           }},
          {"path",
           [](const toml::node& n, Settings& out) -> std::optional<std::string> {
               auto* str = n.as_string();
               // An empty string is accepted and stays empty through loadSettingsFile, which
               // leaves it alone.
               if (!str) return fmt::format("must be a file path in quotes (\"\" for the default), not {}", typeName(n));
               if (hasControl(str->get())) return std::string("must not contain control characters");
               out.store.path = str->get();
               return std::nullopt;
           }}}},
        {"game",
         {{"mute", [](const toml::node& n, Settings& out) { return boolean(n, out.game.mute); }},
          {"reduced_motion",
           [](const toml::node& n, Settings& out) { return boolean(n, out.game.reducedMotion); }},
          {"more_time",
           [](const toml::node& n, Settings& out) -> std::optional<std::string> {
               // 1, 1.5 or 2 as numbers, or "none" for no time limit.
               PlayerOptions o;
               // The value is respelled as text for setOption: integer 2 becomes "2", while a
               // quoted "2" keeps its quotes, so it is not mistaken for the number and the message
               // shows it as written. Other types leave the text empty, and the message then names
               // the type instead.
               std::string text;
               if (auto* i = n.as_integer()) text = std::to_string(i->get());
               else if (auto* f = n.as_floating_point()) text = f->get() == 1.5 ? "1.5" : fmt::format("{}", f->get());
               else if (auto* str = n.as_string()) text = str->get() == "none" ? "none" : "\"" + str->get() + "\"";
               // Parsed into a scratch PlayerOptions, from which only moreTime is copied once the
               // text is accepted.
               if (!setOption(o, "more_time", text))
                   return fmt::format("must be 1, 1.5, 2 or \"none\" (found {})",
                                      text.empty() ? std::string(typeName(n)) : text);
               out.game.moreTime = o.moreTime;
               return std::nullopt;
           }},
          {"high_contrast",
           [](const toml::node& n, Settings& out) { return boolean(n, out.game.highContrast); }},
          {"large_text", [](const toml::node& n, Settings& out) { return boolean(n, out.game.largeText); }},
          {"voice", [](const toml::node& n, Settings& out) { return boolean(n, out.game.voice); }}}},
        {"window",
         {{"width",
           [](const toml::node& n, Settings& out) { return windowSide(n, out.window.width, kMinWindowWidth); }},
          {"height",
           [](const toml::node& n, Settings& out) {
               return windowSide(n, out.window.height, kMinWindowHeight);
           }}}},
    };
    return s;
}

std::optional<Failure> apply(const toml::table& root, Settings& out) {
    // The table iterates in key order, not file order: with a mistake in [window] at the top and
    // another in [ads] below it, the one in [ads] is reported. On a failure `out` may already hold
    // some values, so the caller must discard it.
    for (auto&& [tableKey, tableNode] : root) {
        const std::string_view tname = tableKey.str();
        auto section = std::find_if(schema().begin(), schema().end(),
                                    [&](const auto& s) { return s.first == tname; });
        if (section == schema().end()) {
            // An array of tables, written [[name]], counts as a table here so the message fits
            // what the player wrote. A known name written that way gets past this check but fails
            // as_table() below.
            const bool isTable = tableNode.is_table() || tableNode.is_array_of_tables();
            return Failure{lineOf(tableKey.source()), std::string(tname),
                           isTable ? "unknown table (the tables are [ads], [store], [game] and [window])"
                                   : "unknown key (every key belongs in one of [ads], [store], [game], [window])"};
        }
        const toml::table* table = tableNode.as_table();
        if (!table)
            return Failure{lineOf(tableKey.source()), std::string(tname),
                           fmt::format("must be a table ([{}]), not {}", tname, typeName(tableNode))};
        for (auto&& [key, node] : *table) {
            const std::string dotted = fmt::format("{}.{}", tname, key.str());
            const std::string_view name = key.str();  // clang 14 cannot capture a binding
            auto rule = std::find_if(section->second.begin(), section->second.end(),
                                     [&](const Rule& r) { return r.name == name; });
            if (rule == section->second.end()) {
                std::string known;
                for (const Rule& r : section->second) known += (known.empty() ? "" : ", ") + std::string(r.name);
                return Failure{lineOf(key.source()), dotted,
                               fmt::format("unknown key (the keys of [{}] are {})", tname, known)};
            }
            if (auto err = rule->apply(node, out)) {
                const int line = lineOf(node.source()) ? lineOf(node.source()) : lineOf(key.source());
                return Failure{line, dotted, *err};
            }
        }
    }
    return std::nullopt;
}

// Carriage returns are stripped too, since getline leaves them on files with CRLF endings. The
// npos check is needed for blank input, where substr would throw.
std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// For a syntax error: the key written on that line, under the table header above it.
std::string keyAt(std::string_view text, int line) {
    std::string table;
    std::istringstream in{std::string(text)};
    std::string row;
    for (int n = 1; std::getline(in, row) && n <= line; ++n) {
        const std::string t = trim(row);
        if (t.size() > 2 && t.front() == '[' && n < line) {
            const auto close = t.find(']');
            if (close != std::string::npos) table = trim(std::string_view(t).substr(1, close - 1));
            // For a [[name]] header the text up to the first bracket is "[name", so the extra
            // bracket is dropped here.
            if (!table.empty() && table.front() == '[') table = trim(std::string_view(table).substr(1));
        }
        if (n == line) {
            const auto eq = t.find('=');
            // The missing '=' is tested first, which also keeps front() from being called on an
            // empty line.
            if (eq == std::string::npos || t.front() == '#' || t.front() == '[') return {};
            std::string key = trim(std::string_view(t).substr(0, eq));
            // The cut at the first '=' is wrong for a quoted key that contains one, so keys with
            // quotes or inner spaces are given up rather than misreported.
            if (key.empty() || key.find_first_of(" \t\"'#") != std::string::npos) return {};
            return table.empty() ? key : table + "." + key;
        }
    }
    return {};
}

}  // namespace

SettingsResult parseSettings(std::string_view text, std::string_view fileName) {
    SettingsResult r;
    const std::string file(fileName);
    try {
        toml::table root = toml::parse(text, fileName);
        // Filled apart from the result and moved in only on success, so values stored before a
        // failure are dropped.
        Settings s;
        if (auto f = apply(root, s)) {
            r.error = SettingsError{file, f->line, f->key, f->message};
            return r;
        }
        r.settings = std::move(s);
    } catch (const toml::parse_error& e) {
        // The parse error has to be caught ahead of std::exception, its base class, or its line
        // would be lost.
        const int line = int(e.source().begin.line);
        r.error = SettingsError{file, line, keyAt(text, line),
                                fmt::format("not valid TOML: {}", e.description())};
    } catch (const std::exception& e) {
        r.error = SettingsError{file, 0, "", e.what()};
    }
    return r;
}

// With mustExist false, a missing file is no error and gives the default settings; other open
// failures, such as denied permission, are still reported.
SettingsResult loadSettingsFile(const std::string& path, bool mustExist) {
    SettingsResult r;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT && !mustExist) return r;
        r.error = SettingsError{path, 0, "", std::string("cannot read the file: ") + std::strerror(errno)};
        return r;
    }
    std::string text;
    // Reading stops once the text reaches 1 MiB (1048576 bytes), so a huge file is never held
    // whole. A file of exactly that size is refused as well.
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20)) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    std::fclose(f);
    if (failed) {
        r.error = SettingsError{path, 0, "", std::string("cannot read the file: ") + std::strerror(err)};
        return r;
    }
    if (text.size() >= (1u << 20)) {
        r.error = SettingsError{path, 0, "", "too large for a settings file"};
        return r;
    }
    r = parseSettings(text, path);
    // A relative store path belongs to the file that names it, wherever the game starts from.
    std::filesystem::path store(r.settings.store.path);
    // For conf/settings.toml, a store path of save.dat becomes conf/save.dat. An empty path is
    // skipped, as joining it would turn it into the folder itself.
    if (r.ok() && !store.empty() && store.is_relative())
        r.settings.store.path = (std::filesystem::path(path).parent_path() / store).string();
    return r;
}

// A variable counts only if it holds an absolute path; an unset, empty or relative XDG_CONFIG_HOME
// falls through to HOME. The result is empty when neither will do, so callers must handle having
// no default path.
std::string defaultSettingsPath(const EnvLookup& env) {
    const char* xdg = env("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/numblaze/settings.toml";
    const char* home = env("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/numblaze/settings.toml";
    return {};
}

}  // namespace nb::desktop
