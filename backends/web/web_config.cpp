/*
 * Builds the settings in layers: built-in defaults, then the page's address as store link, then
 * the looked-up values. A rejected value adds a message to `problems` and leaves the earlier layer
 * in place.
 */
#include "backends/web/web_config.h"

namespace nb::web {

GameConfig defaultConfig() { return GameConfig{}; }

GameConfig readConfig(const ConfigLookup& lookup, std::vector<std::string>& problems, const std::string& pageAddress) {
    GameConfig c = defaultConfig();
    // This must precede the "storeLink" lookup, which would otherwise be overwritten by the page's
    // address.
    if (validStoreLink(pageAddress)) c.storeLink = pageAddress;
    if (auto v = lookup("adGameId")) {
        if (validAdGameId(*v))
            c.adGameId = *v;
        else
            problems.push_back("adGameId must be seven digits in quotes, e.g. \"" + GameConfig().adGameId + "\"");
    }
    if (auto v = lookup("adTestMode")) {
        // The match is exact: "True" or "1" is reported.
        if (*v == "true" || *v == "false")
            c.adTestMode = *v == "true";
        else
            problems.push_back("adTestMode must be true or false");
    }
    if (auto v = lookup("storeLink")) {
        if (validStoreLink(*v))
            c.storeLink = *v;
        else
            problems.push_back("storeLink must be an http(s) address without spaces");
    }
    return c;
}

}  // namespace nb::web
