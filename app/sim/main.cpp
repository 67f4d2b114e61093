// numblaze-sim: runs a scenario script against the game's scenes, headless.
#include "app/sim/scenario.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
    nb::SceneRegistry scenes;
    nb::registerGameScenes(scenes);
    return nb::scenario::simMain(argc, argv, scenes);
}
