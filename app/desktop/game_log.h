#pragma once
// The game's debug log: on standard error with --verbose, nowhere otherwise; a script run also
// keeps the lines for its `log` query. Lines are shown with control characters escaped.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace nb::desktop {

class GameLog final : public Log {
public:
    explicit GameLog(bool verbose, bool keep = false) : verbose_(verbose), keep_(keep) {}
    void write(std::string_view line) override;
    std::vector<std::string> take() { return std::exchange(kept_, {}); }

private:
    bool verbose_;
    bool keep_;
    std::vector<std::string> kept_;
};

}  // namespace nb::desktop
