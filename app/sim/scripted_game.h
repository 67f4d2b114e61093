#pragma once
// The game a scenario script drives: the engine with the parts a script sets up and reads.
// numblaze-sim and the tests run scripts on the headless harness (harness_game.h), whose
// recording parts also report what the game asked of the outside; the desktop game runs them
// on its own parts before a screenshot.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/calendar.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace nb::scenario {

class ScriptedGame {
public:
    virtual ~ScriptedGame() = default;

    virtual Engine& engine() = 0;
    virtual PrefStore& store() = 0;
    virtual ScriptedRandom& random() = 0;
    // From now on the game's clock shows this local date (at noon), whatever the day is.
    virtual void setDate(const LocalDate& date) = 0;
    // Loads at once when nothing is loaded yet, otherwise at the end of the next frame. The
    // scene exists.
    virtual void load(std::string_view scene) = 0;
    virtual void frame(double dt) = 0;
    // What the game logged since the last call.
    virtual std::vector<std::string> takeLog() = 0;

    // What the game asked of the outside since the last call, as event lines; false where
    // nothing records it.
    virtual bool takeEvents(std::vector<std::string>& lines) = 0;
    // What the game announced since the last call (the `said` query); false where nothing
    // records it.
    virtual bool takeSaid(std::vector<std::string>&) { return false; }
    // The ad service's notifications, delivered as the script says; false where the game's
    // ad service runs by itself and takes none.
    virtual bool adReady(const std::string& placement) = 0;
    virtual bool adFinished(const std::string& placement, ShowResult result) = 0;
    virtual bool adError(const std::string& message) = 0;
};

}  // namespace nb::scenario
