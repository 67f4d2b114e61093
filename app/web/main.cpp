// The game in a browser: every registered scene, opened at the first one; the page's events
// drive it from here on.
#include "backends/web/page_host.h"
#include "scenes/registry.h"

int main() {
    static nb::SceneRegistry scenes;
    nb::registerGameScenes(scenes);
    return nb::web::runInPage(scenes, nb::kFirstScene) ? 0 : 1;
}
