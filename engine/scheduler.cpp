#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

namespace nb {

namespace {
constexpr double kTimeEpsilon = 1e-7;  // float delays against accumulated double time

// How far early an entry may count as due. A float delay is off from the decimal it was
// written as by up to half a float step, which grows with the delay (7.3f is 1.9e-7 over
// 7.3), so a fixed epsilon alone would run long delays a frame late.
double slackFor(float delay) {
    return std::isfinite(delay) ? kTimeEpsilon + double(delay) * 1.2e-7 : kTimeEpsilon;
}
}  // namespace

void GameScheduler::invoke(Behaviour& owner, std::string_view handler, float delaySeconds) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    const float d = std::max(0.0f, delaySeconds);
    timed_.push_back({&owner, now_ + d, seq_++, std::string(handler), {}, slackFor(d)});
}

void GameScheduler::waitSeconds(Behaviour& owner, float seconds, std::function<void()> then) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    const float d = std::max(0.0f, seconds);
    timed_.push_back({&owner, now_ + d, seq_++, {}, std::move(then), slackFor(d)});
}

void GameScheduler::waitEndOfFrame(Behaviour& owner, std::function<void()> then) {
    if (owner.destroyed()) return;  // a removed behaviour schedules nothing more
    endOfFrame_.push_back({&owner, 0, seq_++, {}, std::move(then), 0});
}

void GameScheduler::runDue(double gameTime) {
    now_ = gameTime;
    const std::uint64_t horizon = seq_;
    for (;;) {
        auto best = timed_.end();
        for (auto it = timed_.begin(); it != timed_.end(); ++it) {
            if (it->seq >= horizon || it->due > gameTime + it->slack) continue;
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

std::optional<double> GameScheduler::nextDue() const {
    std::optional<double> first;
    for (const Entry& e : timed_)
        if (!first || e.due - e.slack < *first) first = e.due - e.slack;
    return first;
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
