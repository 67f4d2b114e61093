// The SQLite progress store: one committed write (the game does a few per question; target
// under 100 us) and opening an existing file (once per launch).
//
// Each write is also timed on its own; median_us, p99_us and max_us are over those single
// writes. Checkpoints run on the store's own thread: in BM_Write's unbroken stream of writes
// they run beside it (max_us shows the kernel making a write wait behind the checkpoint's sync);
// BM_AnswerBursts writes as the game does, a few keys per answer and then a pause, across a
// checkpoint, and its max_us is the figure that matters for a frame (target: under 1 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite_store.h"

namespace {

struct Scratch {
    Scratch() {
        const char* root = getenv("TMPDIR");
        std::string tmpl = std::string(root && *root ? root : "/tmp") + "/nb-store-bench-XXXXXX";
        dir = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
        path = dir + "/progress.sqlite3";
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir, path;
};

void fill(nb::PrefStore& store) {
    const char* keys[] = {"Score", "Score1", "Score2", "Score3", "Score4", "Score5", "highscore", "highscore1",
                          "highscore2", "highscore3", "highscore4", "highscore5", "tutorial", "tutorial2X",
                          "tutorial3X", "tutorialInverse", "tutorialNext", "tutorialAverage", "Counter", "Levels"};
    int i = 0;
    for (const char* k : keys) store.setInt(k, ++i * 7);
}

void BM_Write(benchmark::State& state) {
    Scratch scratch;
    nb::SqliteStore store(scratch.path);
    fill(store);
    std::vector<double> us;
    us.reserve(1 << 20);
    std::int32_t score = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // A right answer: the score, and the best score following it.
        store.setInt((score & 1) ? "highscore" : "Score", score);
        auto t1 = std::chrono::steady_clock::now();
        ++score;
        if (us.size() < us.capacity()) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!store.saving()) state.SkipWithError("store stopped saving");
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
}
BENCHMARK(BM_Write)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Reopen(benchmark::State& state) {
    Scratch scratch;
    {
        nb::SqliteStore store(scratch.path);
        fill(store);
    }
    for (auto _ : state) {
        nb::SqliteStore store(scratch.path);
        benchmark::DoNotOptimize(store.getInt("Levels"));
        if (!store.saving()) state.SkipWithError("store stopped saving");
    }
}
BENCHMARK(BM_Reopen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AnswerBursts(benchmark::State& state) {
    std::vector<double> us;
    std::uint64_t checkpoints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scratch scratch;
        nb::SqliteStore store(scratch.path);
        // The log to just below its checkpoint threshold.
        for (int i = 0; i < nb::SqliteStore::kCheckpointFrames - 15; ++i) store.setInt("Counter", i);
        state.ResumeTiming();
        for (int answer = 0; answer < 24; ++answer) {
            for (const char* key : {"Score", "highscore", "Counter"}) {
                auto t0 = std::chrono::steady_clock::now();
                store.setInt(key, answer);
                auto t1 = std::chrono::steady_clock::now();
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the next question
        }
        checkpoints += store.checkpoints();
        if (!store.saving()) state.SkipWithError("store stopped saving");
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
        state.counters["checkpoints"] = static_cast<double>(checkpoints);
    }
}
BENCHMARK(BM_AnswerBursts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Read(benchmark::State& state) {
    Scratch scratch;
    nb::SqliteStore store(scratch.path);
    fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("highscore3"));
}
BENCHMARK(BM_Read);

}  // namespace
