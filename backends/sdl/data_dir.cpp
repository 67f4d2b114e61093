/*
 * Finds the data folder by joining each candidate to the executable's folder and taking the first
 * one where the probe file opens. dataDir runs the search once per process and keeps the path or
 * an error message, and dataFile joins names onto that path.
 */
#include "backends/sdl/data_dir.h"

#include <filesystem>
#include <fstream>

namespace nb::sdl {

namespace fs = std::filesystem;

std::string findDataDir(const std::string& exeDir, const std::vector<std::string>& candidates,
                        const std::string& probe, std::vector<std::string>* tried) {
    for (const std::string& c : candidates) {
        const fs::path dir = fs::path(c).is_absolute() ? fs::path(c) : fs::path(exeDir) / c;
        std::error_code ec;
        // This resolves links and .. parts but can fail; the lexical form then stands in, so the
        // folder is still tested and listed in tried.
        const fs::path normal = fs::weakly_canonical(dir, ec);
        const fs::path shown = ec ? dir.lexically_normal() : normal;
        if (tried) tried->push_back(shown.string());
        // Readable, not merely present: a link into a font package that is not installed fails.
        if (fs::is_regular_file(shown / probe, ec) && std::ifstream(shown / probe, std::ios::binary).good())
            return shown.string();
    }
    return {};
}

const DataDir& dataDir() {
    static const DataDir found = [] {
        DataDir d;
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            d.error = "cannot tell where the game is installed (/proc/self/exe: " + ec.message() + ")";
            return d;
        }
        const std::string probe = "fonts/DejaVuSans.ttf";
        std::vector<std::string> tried;
        d.path = findDataDir(exe.parent_path().string(), {NB_DATA_FROM_BIN, NB_DATA_FROM_BUILD}, probe, &tried);
        if (d.path.empty()) {
            d.error = "cannot find the game's data (" + probe + ") in";
            for (std::size_t i = 0; i < tried.size(); ++i) d.error += (i ? " or " : " ") + tried[i];
        }
        return d;
    }();
    return found;
}

// With an empty folder path the result is the bare relative name, which is why shipped() tests
// dataDir().path first.
std::string dataFile(const std::string& name) { return (fs::path(dataDir().path) / name).string(); }

}  // namespace nb::sdl
