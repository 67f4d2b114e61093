#pragma once
// --dump-layout: where every input the player can use sits in the window, printed on standard
// output whenever it changes, so tests and tools click real positions, never guessed pixels.
//
//   layout "SCENE" window WxH
//   input KIND reachable|covered X Y W H "NAME"     (centre and size in window points)
//   end
#include <string>

#include "app/desktop/session.h"
#include "backends/sdl/viewport.h"

namespace nb::desktop {

std::string layoutText(Engine& engine, const Session& session, const sdl::Viewport& viewport);

class LayoutDump {
public:
    // Prints the layout when it differs from the last one printed.
    void print(Engine& engine, const Session& session, const sdl::Viewport& viewport);

private:
    std::string last_;
};

}  // namespace nb::desktop
