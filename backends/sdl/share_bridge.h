#pragma once
// The Android bridge on the desktop: the plain-text send intent, shown through a chooser, comes
// out as a ShareRequest and the backend shows its own share sheet. A chooser keeps the intent
// as it was when made.
#include "backends/common/share_bridge.h"

namespace nb::sdl {

using backend::ShareRequest;

class DesktopAndroidBridge final : public backend::ShareBridge {
public:
    explicit DesktopAndroidBridge(ShareHandler onShare)
        : ShareBridge(std::move(onShare), {.requireChooser = true, .chooserCopiesIntent = true}) {}
};

}  // namespace nb::sdl
