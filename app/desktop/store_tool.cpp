// numblaze-store: looks at or changes a progress file from outside the game (tests, benchmarks,
// support). Keys and values as the game stores them.
//
//   numblaze-store --store PATH get KEY      prints the value, or "missing" (exit 0)
//   numblaze-store --store PATH set KEY N
//   numblaze-store --store PATH list         every key and value, one a line
//   numblaze-store --store PATH plays        the play history as CSV, as the game exports it
//   numblaze-store --help
//
// get, list and plays only look: they never create a missing file nor move a damaged one (a damaged
// or odd file is reported, exit 1). set works as the game does, beside a running game too.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/play/history_csv.h"
#include "game/state/modes.h"
#include "store/sqlite_store.h"

int main(int argc, char** argv) {
    auto usage = [&] {
        std::fprintf(stderr, "usage: %s --store PATH get KEY | set KEY N | list | plays\n", argv[0]);
        return 2;
    };
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s --store PATH get KEY | set KEY N | list | plays\n"
                    "  get KEY    print the value of KEY, or \"missing\" (never creates nor moves the file)\n"
                    "  set KEY N  store the whole number N under KEY\n"
                    "  list       print every key and its value, one a line\n"
                    "  plays      print the play history as CSV (the game's export)\n"
                    "exit: 0 fine, 1 the store reported a problem (on standard error), 2 bad arguments\n",
                    argv[0]);
        return 0;
    }
    if (argc < 4 || std::strcmp(argv[1], "--store") != 0) return usage();
    const std::string path = argv[2], verb = argv[3];
    const bool looks = verb == "get" || verb == "list" || verb == "plays";
    if (!(verb == "get" && argc == 5) && !(verb == "set" && argc == 6) && !(verb == "list" && argc == 4) &&
        !(verb == "plays" && argc == 4))
        return usage();
    std::int32_t value = 0;
    if (verb == "set") {
        const char* s = argv[5];
        auto [end, ec] = std::from_chars(s, s + std::strlen(s), value);
        if (ec != std::errc() || *end) return usage();
    }

    nb::SqliteStoreOptions o;
    o.readOnly = looks;
    o.keepsHigher = nb::isBestKey;  // as the game: a set made beside a game is settled the same way
    int notices = 0;
    o.onNotice = [&](const nb::StoreNotice& n) {
        std::fprintf(stderr, "numblaze-store: %s\n", n.text.c_str());
        ++notices;
    };
    nb::SqliteStore store(path, o);
    if (looks && !store.fileFound() && notices == 0) {
        std::fprintf(stderr, "numblaze-store: no progress file at \"%s\" (nothing is stored)\n", path.c_str());
    }
    if (verb == "get") {
        if (store.hasKey(argv[4])) std::printf("%d\n", store.getInt(argv[4]));
        else std::printf("missing\n");
    } else if (verb == "set") {
        store.setInt(argv[4], value);
    } else if (verb == "plays") {
        std::fputs(nb::historyCsv(store.records()).c_str(), stdout);
    } else {
        for (const auto& [k, v] : store.values()) std::printf("%s %d\n", k.c_str(), v);
    }
    return notices == 0 && (looks || store.saving()) ? 0 : 1;
}
