// numblaze-sim-test: the scenario runner on the test scenes, for the runner's own scripts.
#include "app/sim/scenario.h"
#include "tests/scenario/probe_scene.h"

int main(int argc, char** argv) {
    nb::SceneRegistry scenes;
    nb::registerProbeScenes(scenes);
    return nb::scenario::simMain(argc, argv, scenes);
}
