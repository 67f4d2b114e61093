#pragma once
// A SQLite VFS over the default one that fails chosen calls: the Nth open, read, write or sync
// after arming, either once or from then on. Stores opened with vfs = FaultVfs::kName go
// through it. Calls may come from several threads (the store checkpoints on one of its own);
// they are counted together, and each injected fault notes whether it hit the thread that armed.
#include <atomic>
#include <functional>
#include <thread>

namespace nbtest {

enum class FaultOp { Open, Read, Write, Sync };
const char* faultOpName(FaultOp op);

class FaultVfs {
public:
    static constexpr const char* kName = "nb-fault";
    // Registers the VFS on first use (never as the default).
    static FaultVfs& instance();

    // Counts calls of `op` from now on and fails call number `nth` (1-based) with `code`; with
    // `forever`, every later call of `op` fails too. `code` 0 picks the usual error for `op`.
    void arm(FaultOp op, long nth, bool forever, int code = 0);
    void disarm();

    long calls(FaultOp op) const;
    long injected() const { return injected_.load(); }
    // Of those, the ones that hit the thread that called arm().
    long injectedHere() const { return injectedHere_.load(); }

    // Called on every write and sync, from whichever thread makes it, with whether it goes to a
    // database file itself (in WAL mode only a checkpoint writes there) or to a log or journal.
    // Set it while no store is open; it must be safe to call from any thread.
    using Watch = std::function<void(FaultOp op, bool databaseFile)>;
    void watch(Watch w) { watch_ = std::move(w); }

    // Used by the VFS callbacks.
    int check(FaultOp op);
    void seen(FaultOp op, bool databaseFile) {
        if (watch_) watch_(op, databaseFile);
    }

private:
    FaultVfs() = default;
    std::atomic<bool> armed_{false};
    std::atomic<FaultOp> op_{FaultOp::Write};
    std::atomic<long> nth_{0};
    std::atomic<bool> forever_{false};
    std::atomic<int> code_{0};
    std::atomic<long> calls_[4] = {};
    std::atomic<long> injected_{0}, injectedHere_{0};
    std::atomic<std::thread::id> armedBy_{};
    Watch watch_;
};

}  // namespace nbtest
