#pragma once
// The Android bridge in the browser: the plain-text send intent, through a chooser or not,
// comes out as a ShareRequest for the page (Web Share where the browser has it, else the
// game's own share sheet).
#include "backends/common/share_bridge.h"

namespace nb::web {

using backend::ShareRequest;

class WebAndroidBridge final : public backend::ShareBridge {
public:
    explicit WebAndroidBridge(ShareHandler onShare) : ShareBridge(std::move(onShare)) {}
};

}  // namespace nb::web
