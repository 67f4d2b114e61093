#pragma once
// Values the game takes from settings rather than from its code, with their defaults and the
// checks a value must pass, written once for every host: the desktop's settings file, the
// browser page's config block and the ad service all use these.
#include <string>
#include <string_view>

namespace nb {

struct GameConfig {
    std::string adGameId = "3516519";  // the game's id at the advertising service
    bool adTestMode = true;            // test placeholders only
    // The store page the share button hands out.
    std::string storeLink = "https://play.google.com/store/apps/details?id=com.numblaze.game";
};

// An ad service game id: seven digits.
bool validAdGameId(std::string_view id);
// A store link goes into share requests and onto the clipboard: an http(s) address with no
// spaces or control characters, at most 2048 bytes.
bool validStoreLink(std::string_view link);

}  // namespace nb
