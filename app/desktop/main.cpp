// numblaze: the desktop game. See docs/desktop.md, or run it with --help.
#include <string>
#include <vector>

#include "app/desktop/desktop_game.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
    nb::SceneRegistry scenes;
    nb::registerGameScenes(scenes);
    return nb::desktop::runGame(argc > 0 ? argv[0] : "numblaze",
                                std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), scenes);
}
