/*
 * Turns the settings into the stores that hold progress and play history. Both entry points ask
 * storePath where the file is, and an empty answer means memory only. openProgressStore uses one
 * SQLite object for both roles, while copyProgressStore fills two memory stores from a read-only
 * one and lets the file go.
 */
#include "app/desktop/store_opening.h"

#include "engine/session_state.h"
#include "game/state/modes.h"
#include "store/memory_store.h"
#include "store/paths.h"
#include "store/sqlite_store.h"

namespace nb::desktop {

namespace {

// The settings' path, else the default one; empty after telling why there is none.
std::string storePath(const Settings& settings, const StoreMessages& tell) {
    if (!settings.store.path.empty()) return settings.store.path;
    try {
        return defaultStorePath();
    } catch (const StorePathError& e) {
        tell(std::string("Progress is not being saved: ") + e.what());
        return {};
    }
}

}  // namespace

ProgressStores copyProgressStore(const Settings& settings, const StoreMessages& tell) {
    ProgressStores out;
    auto prefs = std::make_unique<MemoryStore>();
    auto history = std::make_unique<MemoryHistory>();
    const std::string path = storePath(settings, tell);
    if (!path.empty()) {
        SqliteStoreOptions o;
        o.onNotice = [tell](const StoreNotice& n) { tell(n.text); };
        o.readOnly = true;
        // Lives only inside this block, so the file store is gone before the copies are handed
        // out.
        const SqliteStore file(path, std::move(o));
        for (const auto& [key, value] : file.values()) prefs->setInt(key, value);
        for (const PlayRecord& r : file.records()) history->keep(r);
    }
    out.prefs = std::move(prefs);
    // Taken before the move below, which leaves the local pointer null.
    out.history = history.get();
    out.ownHistory = std::move(history);
    return out;
}

ProgressStores openProgressStore(const Settings& settings, const StoreMessages& tell) {
    ProgressStores out;
    out.path = storePath(settings, tell);
    if (out.path.empty()) {
        out.prefs = std::make_unique<MemoryStore>();
        return out;
    }
    SqliteStoreOptions o;
    // Captures tell by value because the store outlives this call and may report later.
    o.onNotice = [tell](const StoreNotice& n) { tell(n.text); };
    // Another copy of the game on the same file never lowers a best this one showed.
    o.keepsHigher = isBestKey;
    auto file = std::make_unique<SqliteStore>(out.path, std::move(o));
    // prefs owns the object and history only borrows it, so history is valid no longer than prefs.
    out.history = file.get();
    out.prefs = std::move(file);
    return out;
}

}  // namespace nb::desktop
