#pragma once
// Where the game's progress lives: the file the settings name (or the default one), else
// memory with a notice saying so.
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/settings.h"
#include "platform/prefs.h"

namespace nb::desktop {

// Told every message for the player about the store, as it happens.
using StoreMessages = std::function<void(const std::string& text)>;

std::unique_ptr<PrefStore> openProgressStore(const Settings& settings, const StoreMessages& tell);

// What the progress file holds, copied into memory, for a run that must change nothing on disk
// (--screenshot without --store): the file is only read, never made, moved or written.
std::unique_ptr<PrefStore> copyProgressStore(const Settings& settings, const StoreMessages& tell);

}  // namespace nb::desktop
