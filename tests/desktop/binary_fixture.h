#pragma once
// The numblaze binary run from a test: its own config and data folders, no display, and the
// pixels of the screenshots it writes. Shared by the binary's tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backends/sdl/png.h"
#include "backends/sdl/viewport.h"
#include "tests/desktop/run_program.h"

namespace nb::sdl {

namespace fs = std::filesystem;

using Outcome = nb::testing::ProgramOutcome;
using nb::testing::slurp;

// The game under test: the build's, or another copy of it (NB_TEST_GAME, e.g. an installed one).
inline const char* game() {
    const char* other = std::getenv("NB_TEST_GAME");
    return other && *other ? other : NB_NUMBLAZE;
}

class Binary : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("nb-desktop-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs numblaze with its own config and data folders, so nothing of the user's is touched,
    // and no display: nothing here needs one, and nothing may pop up on the developer's screen.
    Outcome run(std::vector<std::string> args, const char* program = game()) {
        std::vector<std::string> env;
        for (const std::string& v : nb::testing::currentEnvironment()) {
            if (v.rfind("XDG_", 0) == 0 || v.rfind("HOME=", 0) == 0 || v.rfind("SDL_", 0) == 0 ||
                v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("HOME=" + dir_.string());
        env.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
        env.push_back("XDG_DATA_HOME=" + (dir_ / "data").string());
        return nb::testing::runProgram(program, std::move(args), std::move(env), dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    void write(const char* name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

struct Rgb {
    int r, g, b;
    int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline Rgb at(const Image8& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.w + x) * 4];
    return {p[0], p[1], p[2]};
}

inline Image8 load(const std::string& path) {
    Image8 img;
    std::string error;
    EXPECT_TRUE(readPng(path, img, error)) << error;
    return img;
}

// Pixels in a reference rectangle that differ clearly from the colour most common there.
inline int inkIn(const Image8& img, const Viewport& v, float x, float y, float w, float h) {
    const int x0 = std::max(0, int(v.px(x))), y0 = std::max(0, int(v.py(y)));
    const int x1 = std::min(img.w, int(v.px(x + w))), y1 = std::min(img.h, int(v.py(y + h)));
    std::map<std::uint32_t, int> count;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
            const Rgb c = at(img, xx, yy);
            ++count[std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b)];
        }
    if (count.empty()) return 0;
    const auto common = std::max_element(count.begin(), count.end(),
                                         [](auto& a, auto& b) { return a.second < b.second; })->first;
    const Rgb bg{int(common >> 16), int((common >> 8) & 255), int(common & 255)};
    int ink = 0;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) ink += at(img, xx, yy).distance(bg) > 90;
    return ink;
}

}  // namespace nb::sdl
