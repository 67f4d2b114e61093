#pragma once
// numblaze's flags. They override the settings file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nb::desktop {

struct CommandLine {
    std::optional<std::string> settingsFile;  // --settings FILE (must exist)
    std::optional<std::string> storePath;     // --store PATH
    bool android = false;                     // --android: Escape is the back key
    bool mute = false;                        // --mute
    std::optional<std::string> scene;         // --scene NAME: start there instead of the menu
    std::optional<std::string> screenshot;    // --screenshot FILE.png: render offscreen and save
    std::optional<std::string> script;        // --script FILE: a scenario run first
    std::optional<int> frames;                // --frames N (screenshots)
    std::optional<std::uint32_t> seed;        // --seed N: repeatable dice
    bool dumpLayout = false;                  // --dump-layout: print inputs' window positions
    bool reportTiming = false;                // --report-timing: start-up times on stdout
    bool software = false;                    // --software: no hardware renderer
    bool verbose = false;                     // --verbose: the game's debug log on stderr
    bool help = false;                        // --help
    bool version = false;                     // --version
};

inline constexpr int kDefaultScreenshotFrames = 90;
inline constexpr int kMaxFrames = 100000;

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the flags are fine
    bool ok() const { return error.empty(); }
};

// `args` without the program name. Accepts "--flag VALUE" and "--flag=VALUE".
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usage(const std::string& program);
// "numblaze 1.2.3": the version of the CMake project, for --version.
std::string versionLine();

}  // namespace nb::desktop
