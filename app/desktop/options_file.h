#pragma once
// Where the desktop keeps the player's choices from the Options screen: a small file of
// "name value" lines beside the settings file (options.txt), holding only the options the
// player set away from the settings file's values. It is apart from the progress store, so
// RESET ALL and the level mode's delete-all never touch it, and apart from the settings file,
// which stays the player's own text (the game never rewrites it, comments and all).
#include <string>

#include "platform/player_options.h"

namespace nb::desktop {

// options.txt in the folder of `settingsPath`; empty when that is empty.
std::string optionsPathFor(const std::string& settingsPath);

struct OptionsRead {
    PlayerOptions options;
    std::string problem;  // empty when the file was fine or missing; else what was wrong with it
};
// `defaults` with the file's choices applied. A missing file is no problem; lines the game
// cannot use are skipped and named.
OptionsRead readOptionsFile(const std::string& path, const PlayerOptions& defaults);

// Writes the options that differ from `defaults` (none: the file is removed), through a
// temporary file renamed over the old one, so a crash leaves either file whole. Empty on
// success, else what went wrong.
std::string writeOptionsFile(const std::string& path, const PlayerOptions& options,
                             const PlayerOptions& defaults);

}  // namespace nb::desktop
