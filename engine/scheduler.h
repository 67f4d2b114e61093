#pragma once
// Named calls and waiting routines on game time, and end-of-frame waits on frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace nb {

class GameScheduler final : public Scheduler {
public:
    void invoke(Behaviour& owner, std::string_view handler, float delaySeconds) override;
    void waitSeconds(Behaviour& owner, float seconds, std::function<void()> then) override;
    void waitEndOfFrame(Behaviour& owner, std::function<void()> then) override;

    // Runs the entries that existed when the call began and whose time has come, in
    // order of due time, then of scheduling.
    void runDue(double gameTime);
    void runEndOfFrame();
    void dropOwner(const Behaviour& owner);
    void clear();
    void setNow(double gameTime) { now_ = gameTime; }
    std::size_t pending() const { return timed_.size() + endOfFrame_.size(); }
    // The earliest game time at which a named call or a waiting routine runs, if any is waiting.
    std::optional<double> nextDue() const;
    bool endOfFrameWaiting() const { return !endOfFrame_.empty(); }

private:
    struct Entry {
        Behaviour* owner;
        double due;
        std::uint64_t seq;
        std::string handler;  // a named call when non-empty
        std::function<void()> then;
        double slack;  // how far early it may count as due
    };
    std::vector<Entry> timed_;
    std::vector<Entry> endOfFrame_;
    std::uint64_t seq_ = 0;
    double now_ = 0;
};

}  // namespace nb
