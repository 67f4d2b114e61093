#pragma once
// Copies the write-ahead log back into the progress file on a thread of its own, over a
// connection of its own, so that no commit of the game's ever does it or waits for it (a
// checkpoint costs milliseconds, a commit microseconds). The game's connection only asks.
//
// A checkpoint never decides what is saved: every commit is already in the log, safe from a
// killed process, and the log is replayed on the next open if a checkpoint is cut short. So a
// checkpoint that fails is simply tried again at the next request; what it met is kept for
// looking at (lastError), not shown to the player.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace nb {

class Checkpointer {
public:
    // `file`: the progress file (links already followed); `vfs`: as the store's connection.
    Checkpointer(std::string file, std::string vfs);
    ~Checkpointer();  // waits for a checkpoint under way, then stops
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Cheap and never blocking: wakes the thread (started on the first call), which runs once
    // the commits pause for a moment (the log's length in frames tells how long it may wait).
    // Requests that come while one runs make one more run, not one each.
    void request(int logFrames);
    // Stops the thread; later requests are ignored. The destructor does it too.
    void stop();

    std::uint64_t runs() const { return runs_.load(); }  // checkpoints that ran to the end
    std::string lastError() const;                       // empty when the last one went well

private:
    void loop();
    bool checkpoint();  // on the thread
    void restartLog();

    const std::string file_, vfs_;
    sqlite3* db_ = nullptr;  // the thread's own connection
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false, urgent_ = false, stopping_ = false;
    std::chrono::steady_clock::time_point firstAsked_, lastAsked_;
    std::string lastError_;
    std::atomic<std::uint64_t> runs_{0};
};

}  // namespace nb
