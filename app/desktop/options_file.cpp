/*
 * Loads and saves the player's choices as text lines, with the settings file's values as the base
 * in both directions. Reading starts from those defaults and reports trouble without failing;
 * writing stores only the differences, through a temporary file that takes the real one's place at
 * the end.
 */
#include "app/desktop/options_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/text.h"

namespace nb::desktop {

std::string optionsPathFor(const std::string& settingsPath) {
    if (settingsPath.empty()) return {};
    return (std::filesystem::path(settingsPath).parent_path() / "options.txt").string();
}

OptionsRead readOptionsFile(const std::string& path, const PlayerOptions& defaults) {
    OptionsRead r{defaults, {}};
    if (path.empty()) return r;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // No file just means that no choices were saved; other errors are reported, and the
        // defaults still apply.
        if (errno != ENOENT) r.problem = escapeControls(path) + ": cannot read it: " + std::strerror(errno);
        return r;
    }
    std::string text;
    char buf[1024];
    // Stops after 64 full chunks, 65536 bytes, so a huge file cannot fill memory.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < 65536) text.append(buf, n);
    std::fclose(f);
    std::string problems;
    r.options = readOptionLines(text, defaults, &problems);
    if (!problems.empty()) {
        // Dropped first, or the escaping would show the final line break in the message.
        if (problems.back() == '\n') problems.pop_back();
        r.problem = escapeControls(path) + ": skipped " + escapeControls(problems);
    }
    return r;
}

std::string writeOptionsFile(const std::string& path, const PlayerOptions& options,
                             const PlayerOptions& defaults) {
    if (path.empty()) return "no folder for the options (neither XDG_CONFIG_HOME nor HOME is set)";
    const std::string text = writeOptionLines(options, defaults);
    std::error_code ec;
    const std::filesystem::path file(path);
    // Removing a file that does not exist sets no error, so saving plain defaults twice succeeds.
    if (text.empty()) {
        std::filesystem::remove(file, ec);
        return ec ? escapeControls(path) + ": cannot remove it: " + ec.message() : std::string();
    }
    // A failure here is not checked, as the fopen() below then fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return escapeControls(temp) + ": cannot write it: " + std::strerror(errno);
    const std::string head = "# The Options screen's choices; settings.toml holds the defaults.\n";
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before `&& ok` so that flush, sync and close all run even after an earlier
    // failure.
    ok = std::fflush(f) == 0 && ok;
    // The bytes must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ::fsync(fileno(f)) == 0 && ok;
    const int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return escapeControls(temp) + ": cannot write it: " + std::strerror(err);
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::remove(temp.c_str());
        return escapeControls(path) + ": cannot replace it: " + ec.message();
    }
    return {};
}

}  // namespace nb::desktop
