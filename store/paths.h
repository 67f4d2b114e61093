#pragma once
// Where the desktop game keeps its progress file.
#include <functional>
#include <stdexcept>
#include <string>

namespace nb {

// No usable folder for the progress file: no HOME, or the folder cannot be made.
class StorePathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// $XDG_DATA_HOME/numblaze/progress.sqlite3, else ~/.local/share/numblaze/progress.sqlite3.
// Creates the numblaze folder (and any missing parents). A relative or empty XDG_DATA_HOME is
// ignored, as the XDG rules ask. Throws StorePathError with a message for the player.
std::string defaultStorePath();
std::string defaultStorePath(const EnvLookup& env);

}  // namespace nb
