/*
 * Prints each line escaped when verbose, and separately keeps it unescaped until take().
 */
#include "app/desktop/game_log.h"

#include <cstdio>

#include "platform/text.h"

namespace nb::desktop {

void GameLog::write(std::string_view line) {
    if (verbose_) std::fprintf(stderr, "numblaze: log: %s\n", escapeControls(line).c_str());
    if (keep_) kept_.emplace_back(line);
}

}  // namespace nb::desktop
