#pragma once
// Reading a script whole, the same way for every program that takes one.
#include <cstdio>
#include <string>

namespace nb::scenario {

// False with the reason, in the system's words ("No such file or directory", "Is a
// directory"), in `error`.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);
bool readScriptStream(std::FILE* in, std::string& text, std::string& error);

}  // namespace nb::scenario
