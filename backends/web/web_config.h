#pragma once
// The game's settings in the browser: defaults here, overridden by the page's config block
// (a JSON object in index.html). A value of the wrong shape keeps its default and is reported.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace nb::web {

GameConfig defaultConfig();

// `lookup` gives a key's value as text (a JSON string's contents, or true/false), or nothing.
using ConfigLookup = std::function<std::optional<std::string>(const std::string& key)>;
GameConfig readConfig(const ConfigLookup& lookup, std::vector<std::string>& problems);

}  // namespace nb::web
