#pragma once
// The game's debug log: on standard error with --verbose, nowhere otherwise.
#include <cstdio>
#include <string_view>

#include "platform/services.h"

namespace nb::desktop {

class GameLog final : public Log {
public:
    explicit GameLog(bool verbose) : verbose_(verbose) {}
    void write(std::string_view line) override {
        if (verbose_) std::fprintf(stderr, "numblaze: log: %.*s\n", int(line.size()), line.data());
    }

private:
    bool verbose_;
};

}  // namespace nb::desktop
