#include "app/desktop/store_opening.h"

#include "game/state/modes.h"
#include "store/memory_store.h"
#include "store/paths.h"
#include "store/sqlite_store.h"

namespace nb::desktop {

std::unique_ptr<PrefStore> openProgressStore(const Settings& settings, const StoreMessages& tell) {
    std::string path = settings.store.path;
    if (path.empty()) {
        try {
            path = defaultStorePath();
        } catch (const StorePathError& e) {
            tell(std::string("Progress is not being saved: ") + e.what());
            return std::make_unique<MemoryStore>();
        }
    }
    SqliteStoreOptions o;
    o.onNotice = [tell](const StoreNotice& n) { tell(n.text); };
    // Another copy of the game on the same file never lowers a best this one showed.
    o.keepsHigher = isBestKey;
    return std::make_unique<SqliteStore>(path, std::move(o));
}

}  // namespace nb::desktop
