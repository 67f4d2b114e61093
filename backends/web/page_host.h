#pragma once
// The browser page behind the game (emscripten only): the canvas painter, localStorage, and
// the calls the page makes into the game. runInPage takes over the page and returns at once;
// the page's events drive the game from then on.
#include <string_view>

#include "platform/scene_builder.h"

namespace nb::web {

// Builds the store, the game and its page; false (with a message in the page) when the
// scene does not exist.
bool runInPage(const SceneRegistry& scenes, std::string_view firstScene);

}  // namespace nb::web
