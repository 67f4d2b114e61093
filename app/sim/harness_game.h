/*
 * Lets scenario scripts drive a Harness through the ScriptedGame interface. Each override forwards
 * to the matching part of the one harness held here, so state lives there and not in this class.
 * The calls that return bool answer true because the harness has the recorder or ad service they
 * need.
 */
#pragma once
// A ScriptedGame on the headless harness: the real engine with recording parts, so scripts
// also read what the game asked of the outside and deliver the ad service's notifications.
#include "app/sim/scripted_game.h"
#include "harness/harness.h"

namespace nb::scenario {

class HarnessGame final : public ScriptedGame {
public:
    explicit HarnessGame(const SceneRegistry& scenes, HarnessOptions options = {})
        : harness_(scenes, std::move(options)) {}
    Harness& harness() { return harness_; }

    Engine& engine() override { return harness_.engine(); }
    PrefStore& store() override { return harness_.store(); }
    ScriptedRandom& random() override { return harness_.random(); }
    // Puts the clock at noon of the given day, whatever time it showed before.
    void setDate(const LocalDate& date) override { harness_.clock().set({date, 12, 0, 0}); }
    void load(std::string_view scene) override { harness_.load(scene); }
    void frame(double dt) override { harness_.frame(dt); }
    std::vector<std::string> takeLog() override { return harness_.log().take(); }
    bool takeEvents(std::vector<std::string>& lines) override {
        // Replaces what the caller had in lines instead of adding to it.
        lines = harness_.events().take();
        return true;
    }
    bool takeSaid(std::vector<std::string>& lines) override {
        lines = harness_.announcer().take();
        return true;
    }
    bool adReady(const std::string& placement) override {
        harness_.ads().notifyReady(placement);
        return true;
    }
    bool adFinished(const std::string& placement, ShowResult result) override {
        harness_.ads().notifyFinished(placement, result);
        return true;
    }
    bool adError(const std::string& message) override {
        harness_.ads().notifyError(message);
        return true;
    }

private:
    // Held by value, so the references handed out above end with this object.
    Harness harness_;
};

}  // namespace nb::scenario
