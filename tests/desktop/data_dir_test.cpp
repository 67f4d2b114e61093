// Finding the data folder from the executable's folder, and mapping the font files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/sdl/data_dir.h"
#include "backends/sdl/fonts.h"

namespace nb::sdl {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own under the system's temporary one. The process id in
// its name keeps test programs running side by side apart; tests within one process reuse the
// name, so it is wiped both before and after each.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("nb-data-dir-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Makes the parent folders first, since an ofstream creates none and would fail silently. The
    // default text is no real font: the search tests need only a file at that path.
    void file(const fs::path& rel, const std::string& text = "font") {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

// Relative to the executable's folder, in order of preference. From usr/games the first gives
// usr/share/numblaze; from build/tests/desktop it gives build/tests/share/numblaze, which is
// absent, so the second, build/share/numblaze, is found.
const std::vector<std::string> kCandidates = {"../share/numblaze", "../../share/numblaze"};
const std::string kProbe = "fonts/DejaVuSans.ttf";

TEST_F(DataDirTest, InstalledBuildAndMissingTrees) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // under root
        const char* exeDir;
        const char* found;  // relative to root; "" for none
    };
    const Case cases[] = {
        {"installed", {"usr/share/numblaze/fonts/DejaVuSans.ttf"}, "usr/games", "usr/share/numblaze"},
        {"bin/ works as games/ does", {"usr/share/numblaze/fonts/DejaVuSans.ttf"}, "usr/bin", "usr/share/numblaze"},
        {"build tree", {"build/share/numblaze/fonts/DejaVuSans.ttf"}, "build/tests/desktop", "build/share/numblaze"},
        {"the installed place wins",
         {"a/share/numblaze/fonts/DejaVuSans.ttf", "share/numblaze/fonts/DejaVuSans.ttf"}, "a/bin", "a/share/numblaze"},
        {"a folder without the probe", {"usr/share/numblaze/fonts/other.ttf"}, "usr/games", ""},
        {"nothing", {}, "usr/games", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        for (const char* f : c.files) file(f);
        // No case puts a file in the executable's folder, so file() has not made it.
        fs::create_directories(root_ / c.exeDir);
        std::vector<std::string> tried;
        const std::string got = findDataDir((root_ / c.exeDir).string(), kCandidates, kProbe, &tried);
        // The expected path is canonical too, so a temporary folder that is itself reached through
        // a link still compares equal.
        EXPECT_EQ(got, *c.found ? fs::weakly_canonical(root_ / c.found).string() : "") << c.what;
        if (!*c.found) {
            // Both places are named, normalised, for the error message.
            ASSERT_EQ(tried.size(), 2u) << c.what;
            // For usr/games the parent is usr, so the first entry must read usr/share/numblaze
            // under the root, with no ".." left in it.
            EXPECT_EQ(tried[0], fs::weakly_canonical(root_ / c.exeDir).parent_path().string() + "/share/numblaze") << c.what;
        }
    }
}

TEST_F(DataDirTest, ALinkIntoAMissingFontPackageIsNotData) {
    fs::create_directories(root_ / "usr/share/numblaze/fonts");
    fs::create_directories(root_ / "usr/games");
    // The target is resolved from the folder holding the link, so it means
    // usr/share/fonts/truetype/dejavu. Creating a link to nothing succeeds, which leaves it
    // dangling here.
    fs::create_symlink("../../fonts/truetype/dejavu/DejaVuSans.ttf", root_ / "usr/share/numblaze/fonts/DejaVuSans.ttf");
    EXPECT_EQ(findDataDir((root_ / "usr/games").string(), kCandidates, kProbe), "");
    // Once the font package is there, the link is followed.
    file("usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(findDataDir((root_ / "usr/games").string(), kCandidates, kProbe),
              fs::weakly_canonical(root_ / "usr/share/numblaze").string());
    // A folder where the file should be is not a file.
    fs::remove_all(root_ / "usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    fs::create_directories(root_ / "usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(findDataDir((root_ / "usr/games").string(), kCandidates, kProbe), "");
}

TEST_F(DataDirTest, FontFilesAreMappedOrTheErrorNamesThem) {
    // The explicit length matters: the text begins with a zero byte, so without it the string
    // would be empty.
    file("f.ttf", std::string("\0\1\0\0rest", 8));
    const FontData ok = mapFontFile((root_ / "f.ttf").string());
    // Must stop the test on failure, as the bytes are read through this pointer below.
    ASSERT_NE(ok.data, nullptr) << ok.error;
    EXPECT_EQ(ok.size, 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ok.data), 8), std::string("\0\1\0\0rest", 8));

    file("empty.ttf", "");
    for (const char* name : {"missing.ttf", "empty.ttf"}) {
        const FontData bad = mapFontFile((root_ / name).string());
        EXPECT_EQ(bad.data, nullptr) << name;
        EXPECT_NE(bad.error.find((root_ / name).string()), std::string::npos) << bad.error;
    }
}

TEST(DataDir, TheseTestsFindTheBuildTreesFonts) {
    // The shipped fonts are TrueType: the file starts with version 1.0.
    const FontData& regular = fontRegular();
    ASSERT_NE(regular.data, nullptr) << regular.error;
    // Rules out a tiny placeholder, like the four bytes file() writes by default.
    EXPECT_GT(regular.size, 100000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(regular.data), 4), std::string("\0\1\0\0", 4));
    EXPECT_NE(fontBold().data, nullptr) << fontBold().error;
    EXPECT_EQ(fs::path(dataDir().path).filename(), "numblaze");
}

}  // namespace
}  // namespace nb::sdl
