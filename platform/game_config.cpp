/*
 * Checks setting values by their form alone; the scheme must be in small letters.
 */
#include "platform/game_config.h"

#include <algorithm>

namespace nb {

bool validAdGameId(std::string_view id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool validStoreLink(std::string_view link) {
    const bool web = link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
    const bool clean = std::none_of(link.begin(), link.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
    return web && clean && link.size() > std::string_view("https://").size() && link.size() <= 2048;
}

}  // namespace nb
