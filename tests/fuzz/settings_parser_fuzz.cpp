// Fuzz target: the desktop settings parser on arbitrary bytes. Besides not crashing, a file
// is either refused with a message that names it, or gives settings that hold up.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/desktop/settings.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings parser broke a promise: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nb::desktop;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    const SettingsResult r = parseSettings(text, "fuzz.toml");
    if (!r.ok()) {
        check(r.error->file == "fuzz.toml", "the error names the file");
        check(r.error->line >= 0 && r.error->line <= lines + 1, "the error line lies in the file");
        check(r.error->text().find("fuzz.toml") != std::string::npos, "the message names the file");
        return 0;
    }
    const Settings& s = r.settings;
    check(s.ads.gameId.size() == 7, "a game id of seven digits");
    for (char c : s.ads.gameId) check(std::isdigit(static_cast<unsigned char>(c)), "digits only");
    check(s.window.width >= kMinWindowWidth && s.window.width <= kMaxWindowSide, "window width in range");
    check(s.window.height >= kMinWindowHeight && s.window.height <= kMaxWindowSide, "window height in range");
    return 0;
}
