#pragma once
// The desktop game's settings: one TOML file (settings.example.toml lists every key with its
// default). A file that does not hold up is refused with the file, line and key named; the
// game does not guess what was meant.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace nb::desktop {

struct Settings {
    struct Ads {
        std::string gameId = GameConfig().adGameId;  // seven digits
        bool testMode = GameConfig().adTestMode;
    } ads;
    struct Store {
        std::string link = GameConfig().storeLink;
        // Progress file; empty: $XDG_DATA_HOME/numblaze/progress.sqlite3. Read from a file, a
        // relative path is taken from the file's folder.
        std::string path;
    } store;
    // The player's options as the file sets them: the defaults the Options screen starts
    // from (platform/player_options.h).
    struct Game {
        bool mute = false;           // !PlayerOptions::sound
        bool reducedMotion = false;  // PlayerOptions::reducedMotion
        MoreTime moreTime = MoreTime::Off;
        bool highContrast = false;
        bool largeText = false;
        bool voice = false;
    } game;
    // Where the Options screen keeps the player's choices; empty: options.txt beside the
    // settings file (set by the caller that knows where that is).
    std::string optionsPath;
    struct Window {
        int width = 450;
        int height = 800;
    } window;

    GameConfig gameConfig() const;
    // The player's options as the file sets them (platform/player_options.h).
    PlayerOptions playerOptions() const;
};

inline constexpr int kMinWindowWidth = 180, kMinWindowHeight = 320, kMaxWindowSide = 8192;

struct SettingsError {
    std::string file;
    int line = 0;     // 1-based; 0 when the problem has no line (an unreadable file)
    std::string key;  // dotted, e.g. "ads.game_id"; empty when no key is involved
    std::string message;
    // "FILE:LINE: KEY: MESSAGE", control characters from the file escaped.
    std::string text() const;
};

struct SettingsResult {
    Settings settings;                   // defaults where the file says nothing
    std::optional<SettingsError> error;  // set: the settings must not be used
    bool ok() const { return !error; }
};

// Parses the text of a settings file; `fileName` only names it in messages. Never throws.
SettingsResult parseSettings(std::string_view text, std::string_view fileName);

// Reads and parses a file. A missing file gives the defaults unless `mustExist`. A relative
// store path comes back joined to the file's folder.
SettingsResult loadSettingsFile(const std::string& path, bool mustExist);

using EnvLookup = std::function<const char*(const char* name)>;
// $XDG_CONFIG_HOME/numblaze/settings.toml, else ~/.config/numblaze/settings.toml; empty when
// neither variable gives an absolute folder.
std::string defaultSettingsPath(const EnvLookup& env);

}  // namespace nb::desktop
