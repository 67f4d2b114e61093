/*
 * Writes the message to stderr and flushes it before abort() ends the process.
 */
#include "platform/fault.h"

#include <cstdio>
#include <cstdlib>

namespace nb {

void buildFault(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace nb
