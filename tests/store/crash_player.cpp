// Plays through the real store until it is killed: one step at a time, and one byte on stdout
// once each step has returned (so the byte means "this write is committed").
//   nb_store_crash_player <store file>
#include <unistd.h>

#include <cstdio>

#include "store/sqlite_store.h"
#include "tests/store/crash_play.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <store file>\n", argv[0]);
        return 64;
    }
    nb::SqliteStore store(argv[1]);
    if (!store.saving() || !store.notices().empty()) {
        for (const auto& n : store.notices()) std::fprintf(stderr, "player: %s\n", n.text.c_str());
        return 2;
    }
    for (;;) {
        nbtest::applyStep(store, nbtest::nextStep(nbtest::stateOf(store)));
        if (!store.saving()) {
            std::fprintf(stderr, "player: %s\n", store.notices().back().text.c_str());
            return 3;
        }
        if (::write(STDOUT_FILENO, "+", 1) != 1) return 4;
    }
}
