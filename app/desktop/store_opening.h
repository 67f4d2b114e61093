#pragma once
// Where the game's progress lives: the file the settings name (or the default one), else
// memory with a notice saying so.
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/settings.h"
#include "platform/history.h"
#include "platform/prefs.h"

namespace nb::desktop {

// Told every message for the player about the store, as it happens.
using StoreMessages = std::function<void(const std::string& text)>;

// The progress and the play history kept beside it (the one SQLite file holds both).
struct ProgressStores {
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<PlayHistory> ownHistory;  // when the history is not the prefs store itself
    PlayHistory* history = nullptr;           // the file's or a copy; none: the engine's, for the run
    std::string path;                         // the progress file; empty when progress is in memory only
};

ProgressStores openProgressStore(const Settings& settings, const StoreMessages& tell);

// What the progress file holds, copied into memory, for a run that must change nothing on disk
// (--screenshot without --store): the file is only read, never made, moved or written.
ProgressStores copyProgressStore(const Settings& settings, const StoreMessages& tell);

}  // namespace nb::desktop
