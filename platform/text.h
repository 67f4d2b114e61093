#pragma once
// Text from outside (files, scripts, settings, flags) made safe to show: a control character
// in it must not reach a terminal or a message box as itself (an escape sequence could rewrite
// what the player reads).
#include <string>
#include <string_view>

namespace nb {

// Control characters (0x00-0x1f, 0x7f) written as \n, \r, \t or \xNN; everything else,
// UTF-8 included, as it is.
std::string escapeControls(std::string_view text);

// In double quotes, for messages and logs: " and \ escaped with a backslash, control
// characters as escapeControls() writes them.
std::string quoted(std::string_view text);

}  // namespace nb
