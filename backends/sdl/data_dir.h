#pragma once
// Where the game's data (the fonts) is: found from the executable's own folder, never from a
// fixed path, so an installed game, an unpacked package and a build tree each find their own.
#include <string>
#include <vector>

namespace nb::sdl {

// The first of `candidates` (folders, relative to `exeDir` unless absolute) that holds a
// readable file `probe`, as a path; empty when none does. `tried` gets every folder looked at.
std::string findDataDir(const std::string& exeDir, const std::vector<std::string>& candidates,
                        const std::string& probe, std::vector<std::string>* tried = nullptr);

struct DataDir {
    std::string path;   // empty when not found
    std::string error;  // then: what was looked for, and where
};

// This program's data folder, looked up once: share/numblaze next to the bin folder the game
// is installed in, else the build tree's copy.
const DataDir& dataDir();

// A file of the data folder ("fonts/DejaVuSans.ttf").
std::string dataFile(const std::string& name);

}  // namespace nb::sdl
