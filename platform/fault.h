#pragma once
// A fault in how the game was put together (a scene binding a handler its target lacks, a
// lookup of a mode that no row has): not a case the game handles, so it stops at once with a
// line that names what was wrong, instead of running on with a wrong row or a null pointer.
#include <string_view>

namespace nb {

[[noreturn]] void buildFault(std::string_view message);

}  // namespace nb

// Stops with `message` (any expression convertible to std::string_view, evaluated only on
// failure) unless `condition` holds.
#define NB_REQUIRE(condition, message)                        \
    do {                                                      \
        if (!(condition)) ::nb::buildFault(message);          \
    } while (false)
