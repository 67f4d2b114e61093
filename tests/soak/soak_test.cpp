// Long play by a bot over every question scene and the level scene. NB_SOAK_QUESTIONS sets
// the length (default 1,000,000; 100,000 under the sanitizers, which run it too).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/soak/soak_bot.h"

namespace nb {
namespace {

// g++ says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define NB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NB_ASAN 1
#endif
#endif

#if defined(NB_ASAN)
constexpr std::uint64_t kDefaultQuestions = 100'000;
#else
constexpr std::uint64_t kDefaultQuestions = 1'000'000;
#endif

std::uint64_t questions() {
    if (const char* v = std::getenv("NB_SOAK_QUESTIONS")) return std::strtoull(v, nullptr, 10);
    return kDefaultQuestions;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

TEST(Soak, KeepsEveryPromiseOverAMillionQuestions) {
    const std::uint64_t total = questions();
    SoakBot bot(20261223);
    const auto t0 = std::chrono::steady_clock::now();
    // Warm up a tenth, then measure resident memory across the rest.
    bot.play(total / 10);
    const long rssWarm = residentKiB();
    bot.play(total);
    const long rssEnd = residentKiB();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    for (const auto& v : bot.violations()) ADD_FAILURE() << v;
    const SoakStats& s = bot.stats();
    EXPECT_GE(s.questions, total);
    // Every kind of move was made many times, so the run proves something about each.
    for (auto [name, n] : {std::pair{"right", s.rights}, {"wrong", s.wrongs}, {"time-out", s.timeOuts},
                           {"late", s.late}, {"pause", s.pauses}, {"back", s.backs},
                           {"continue", s.continues}, {"refused video", s.refusedVideos},
                           {"retry", s.retries}, {"home", s.homes}, {"level", s.levels}})
        EXPECT_GT(n, total / 2000) << name;
#if !defined(NB_ASAN)
    // (Under AddressSanitizer freed memory sits in its quarantine, so resident memory says
    // nothing there; LeakSanitizer checks for leaks when the program ends instead.)
    EXPECT_LT(rssEnd - rssWarm, 4 * 1024) << "resident memory grew from " << rssWarm << " KiB to "
                                           << rssEnd << " KiB";
#endif
    std::printf(
        "soak: %llu questions (%llu levels) in %.1f s, %.0f questions/s; rights %llu, wrongs %llu, "
        "time-outs %llu, late %llu, silent %llu, pauses %llu, backs %llu, continues %llu, refused "
        "videos %llu, retries %llu, homes %llu, resets %llu; RSS %ld -> %ld KiB\n",
        (unsigned long long)s.questions, (unsigned long long)s.levels, seconds, s.questions / seconds,
        (unsigned long long)s.rights, (unsigned long long)s.wrongs, (unsigned long long)s.timeOuts,
        (unsigned long long)s.late, (unsigned long long)s.silent, (unsigned long long)s.pauses,
        (unsigned long long)s.backs, (unsigned long long)s.continues,
        (unsigned long long)s.refusedVideos, (unsigned long long)s.retries,
        (unsigned long long)s.homes, (unsigned long long)s.resets, rssWarm, rssEnd);
}

// The golden trace: 10,000 questions of seeded play, every question shown and every outcome
// stored, folded into one hash. Any change to the dice, the answers, where they stand, the
// points, the lives or the scenes a move leads to moves it. Re-pin it only for a change that
// is meant to change what the game asks or does, and say so in its commit. NB_SOAK_TRACE=FILE
// writes the trace's lines there, to compare a run before and after a change.
TEST(Soak, GoldenTraceOfTenThousandSeededQuestions) {
    SoakBot bot(20261223);
    std::ofstream lines;
    if (const char* path = std::getenv("NB_SOAK_TRACE")) {
        lines.open(path);
        bot.traceOut = &lines;
    }
    bot.play(10'000);
    for (const auto& v : bot.violations()) ADD_FAILURE() << v;
    EXPECT_EQ(bot.stats().questions, 10'000u);
    EXPECT_EQ(bot.traceHash(), 0x659af9198707adf6ull) << "last line: " << bot.lastTraceLine();
}

}  // namespace
}  // namespace nb
