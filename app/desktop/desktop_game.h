#pragma once
// The desktop game put together: settings and flags, the progress store, the engine with its
// scenes, the ad service, sound, the share sheet and the window loop.
#include <string>
#include <vector>

#include "app/desktop/command_line.h"
#include "app/desktop/settings.h"
#include "platform/scene_builder.h"

namespace nb::desktop {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // could not start (no window, no scene)
inline constexpr int kExitBadConfig = 2;  // flags or settings refused

// What main() does; `args` without the program name.
int runGame(const std::string& program, const std::vector<std::string>& args,
            const SceneRegistry& scenes);

// The window loop or, with --screenshot, one offscreen frame written as PNG.
int play(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes);

}  // namespace nb::desktop
