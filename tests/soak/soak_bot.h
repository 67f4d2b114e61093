#pragma once
// A headless player that plays the real scenes for a long time with random right, wrong,
// late and no answers, continues, retries, homes, pauses and back presses, and checks the
// game's promises after every question.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace nb {

struct SoakStats {
    std::uint64_t questions = 0, levels = 0, rights = 0, wrongs = 0, timeOuts = 0, late = 0,
                  silent = 0, pauses = 0, backs = 0, continues = 0, refusedVideos = 0, retries = 0,
                  homes = 0, resets = 0;
};

class SoakBot {
public:
    explicit SoakBot(std::uint32_t seed);
    // Plays until `questions` questions (mode and level scene loads) have been asked.
    void play(std::uint64_t questions);
    const SoakStats& stats() const { return stats_; }
    // Broken promises, each with the question number and what was seen.
    const std::vector<std::string>& violations() const { return violations_; }

private:
    void menu();
    void question();
    void level();
    void askAndConfirm(const char* ask, const char* confirm);
    void endOfRun();
    void runUntilLoadOr(double seconds, bool stopAtFailPanel);
    bool failPanelOpen();
    void answer(const char* name);
    void violation(std::string what);
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    SceneRegistry scenes_;
    Harness h_;
    std::mt19937 rng_;
    SoakStats stats_;
    std::vector<std::string> violations_;
    bool buttonWiring_ = false;
    std::uint64_t startedLoad_ = 0;
};

}  // namespace nb
