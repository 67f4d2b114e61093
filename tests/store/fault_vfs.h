#pragma once
// A SQLite VFS over the default one that fails chosen calls: the Nth open, read, write or sync
// after arming, either once or from then on. Stores opened with vfs = FaultVfs::kName go
// through it.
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
    long injected() const { return injected_; }

    // Used by the VFS callbacks.
    int check(FaultOp op);

private:
    FaultVfs() = default;
    bool armed_ = false;
    FaultOp op_ = FaultOp::Write;
    long nth_ = 0;
    bool forever_ = false;
    int code_ = 0;
    long calls_[4] = {};
    long injected_ = 0;
};

}  // namespace nbtest
