#include "app/desktop/store_opening.h"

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

std::unique_ptr<PrefStore> copyProgressStore(const Settings& settings, const StoreMessages& tell) {
    auto copy = std::make_unique<MemoryStore>();
    const std::string path = storePath(settings, tell);
    if (path.empty()) return copy;
    SqliteStoreOptions o;
    o.onNotice = [tell](const StoreNotice& n) { tell(n.text); };
    o.readOnly = true;
    const SqliteStore file(path, std::move(o));
    for (const auto& [key, value] : file.values()) copy->setInt(key, value);
    return copy;
}

std::unique_ptr<PrefStore> openProgressStore(const Settings& settings, const StoreMessages& tell) {
    const std::string path = storePath(settings, tell);
    if (path.empty()) return std::make_unique<MemoryStore>();
    SqliteStoreOptions o;
    o.onNotice = [tell](const StoreNotice& n) { tell(n.text); };
    // Another copy of the game on the same file never lowers a best this one showed.
    o.keepsHigher = isBestKey;
    return std::make_unique<SqliteStore>(path, std::move(o));
}

}  // namespace nb::desktop
