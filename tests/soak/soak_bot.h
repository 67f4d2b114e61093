#pragma once
// A headless player that plays the real scenes for a long time with random right, wrong,
// late and no answers, continues, retries, homes, pauses and back presses, and checks the
// game's promises after every question.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/harness.h"
#include "platform/random.h"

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
    // A 64-bit FNV-1a hash of the trace: one line per question with what it showed (scene,
    // path, dice, both answers and where they stood), what the bot did, and everything stored
    // afterwards. Equal traces mean the same questions and the same outcomes.
    std::uint64_t traceHash() const { return trace_; }
    // The last trace line, for a message when the hash moves; every line also goes to
    // `traceOut` when one is given, to compare two runs line by line.
    const std::string& lastTraceLine() const { return lastLine_; }
    std::ostream* traceOut = nullptr;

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
    // The bot's choices come from the game's own seeded mapping, so the trace is the same
    // whichever standard library built it.
    int pick(int n) { return choices_.range(0, n); }
    std::string shown();      // what the question on screen shows
    std::string afterward();  // the scene and every stored key
    void trace(const std::string& line);

    SceneRegistry scenes_;
    Harness h_;
    SeededRandom choices_;
    std::uint64_t trace_ = 14695981039346656037ull;  // FNV-1a offset basis
    std::string lastLine_;
    SoakStats stats_;
    std::vector<std::string> violations_;
    bool buttonWiring_ = false;
    std::uint64_t startedLoad_ = 0;
};

}  // namespace nb
