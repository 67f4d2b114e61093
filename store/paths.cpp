/*
 * Works out the progress file's path from the environment and makes the folder for it, but not the
 * file itself.
 */
#include "store/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nb {

std::string defaultStorePath() {
    return defaultStorePath([](const char* name) -> const char* { return std::getenv(name); });
}

std::string defaultStorePath(const EnvLookup& env) {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = env("XDG_DATA_HOME");
    // An unset, empty or relative value is no failure here; it falls through to HOME, and only a
    // missing HOME then throws.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = env("HOME");
        if (!home || !*home) {
            throw StorePathError(
                "Cannot find a folder for saved progress: neither XDG_DATA_HOME nor HOME is set.");
        }
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path folder = base / "numblaze";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories reports no error for a folder that already exists, so later starts pass
    // here too. With HOME=/home/u and no XDG_DATA_HOME the folder is
    // /home/u/.local/share/numblaze.
    if (ec || !fs::is_directory(folder)) {
        const std::string why = ec ? ec.message() : "it is not a folder";
        throw StorePathError("Cannot create the folder for saved progress \"" + folder.string() + "\": " + why + ".");
    }
    return (folder / "progress.sqlite3").string();
}

}  // namespace nb
