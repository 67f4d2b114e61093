#include "engine/scheduler.h"

#include <algorithm>

namespace nb {

namespace {
constexpr double kTimeEpsilon = 1e-7;  // float delays against accumulated double time
}

void GameScheduler::invoke(Behaviour& owner, std::string_view handler, float delaySeconds) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    timed_.push_back({&owner, now_ + std::max(0.0f, delaySeconds), seq_++, std::string(handler), {}});
}

void GameScheduler::waitSeconds(Behaviour& owner, float seconds, std::function<void()> then) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    timed_.push_back({&owner, now_ + std::max(0.0f, seconds), seq_++, {}, std::move(then)});
}

void GameScheduler::waitEndOfFrame(Behaviour& owner, std::function<void()> then) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    endOfFrame_.push_back({&owner, 0, seq_++, {}, std::move(then)});
}

void GameScheduler::runDue(double gameTime) {
    now_ = gameTime;
    const std::uint64_t horizon = seq_;
    for (;;) {
        auto best = timed_.end();
        for (auto it = timed_.begin(); it != timed_.end(); ++it) {
            if (it->seq >= horizon || it->due > gameTime + kTimeEpsilon) continue;
            if (best == timed_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == timed_.end()) return;
        Entry e = std::move(*best);
        timed_.erase(best);
        if (!e.handler.empty())
            e.owner->call(e.handler);
        else
            e.then();
    }
}

void GameScheduler::runEndOfFrame() {
    const std::uint64_t horizon = seq_;
    for (;;) {
        auto it = std::find_if(endOfFrame_.begin(), endOfFrame_.end(),
                               [&](const Entry& e) { return e.seq < horizon; });
        if (it == endOfFrame_.end()) return;
        Entry e = std::move(*it);
        endOfFrame_.erase(it);
        e.then();
    }
}

void GameScheduler::dropOwner(const Behaviour& owner) {
    auto gone = [&](const Entry& e) { return e.owner == &owner; };
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(), gone), timed_.end());
    endOfFrame_.erase(std::remove_if(endOfFrame_.begin(), endOfFrame_.end(), gone),
                      endOfFrame_.end());
}

void GameScheduler::clear() {
    timed_.clear();
    endOfFrame_.clear();
}

}  // namespace nb
