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
// `pageAddress` is where the page was loaded from: without a good "storeLink" of its own, the
// share button invites friends there (the built-in store link stays only for a page that is
// not on the web, such as a file).
using ConfigLookup = std::function<std::optional<std::string>(const std::string& key)>;
GameConfig readConfig(const ConfigLookup& lookup, std::vector<std::string>& problems,
                      const std::string& pageAddress = "");

}  // namespace nb::web
