/*
 * Reads a stream or a named file to its end, appending the bytes to the caller's string and
 * reporting failures as system error text.
 */
#include "app/sim/script_file.h"

#include <cerrno>
#include <cstring>

namespace nb::scenario {

bool readScriptStream(std::FILE* in, std::string& text, std::string& error) {
    char buf[1 << 14];
    std::size_t n;
    // Cleared so that an older failure cannot be reported; if the read sets none, EIO stands in.
    errno = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
    if (!std::ferror(in)) return true;
    error = std::strerror(errno ? errno : EIO);
    return false;
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = readScriptStream(f, text, error);
    std::fclose(f);
    return ok;
}

}  // namespace nb::scenario
