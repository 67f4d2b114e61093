#include "backends/web/web_config.h"

#include <algorithm>
#include <cctype>

namespace nb::web {

GameConfig defaultConfig() {
    GameConfig c;
    c.adGameId = "3516519";
    c.adTestMode = true;
    c.storeLink = "https://play.google.com/store/apps/details?id=com.numblaze.game";
    return c;
}

namespace {

// The link goes into share requests and onto the clipboard: a web address only.
bool isWebAddress(const std::string& v) {
    const bool web = v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0;
    const bool clean = std::none_of(v.begin(), v.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7f; });
    return web && clean && v.size() > 8;
}

}  // namespace

GameConfig readConfig(const ConfigLookup& lookup, std::vector<std::string>& problems, const std::string& pageAddress) {
    GameConfig c = defaultConfig();
    if (isWebAddress(pageAddress)) c.storeLink = pageAddress;
    if (auto v = lookup("adGameId")) {
        const bool digits = v->size() == 7 && std::all_of(v->begin(), v->end(), [](unsigned char ch) {
                                return std::isdigit(ch) != 0;
                            });
        if (digits)
            c.adGameId = *v;
        else
            problems.push_back("adGameId must be seven digits in quotes, e.g. \"3516519\"");
    }
    if (auto v = lookup("adTestMode")) {
        if (*v == "true" || *v == "false")
            c.adTestMode = *v == "true";
        else
            problems.push_back("adTestMode must be true or false");
    }
    if (auto v = lookup("storeLink")) {
        if (isWebAddress(*v))
            c.storeLink = *v;
        else
            problems.push_back("storeLink must be an http(s) address without spaces");
    }
    return c;
}

}  // namespace nb::web
