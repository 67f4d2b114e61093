#pragma once
// The Android bridge on the desktop. It understands exactly one thing the game builds through
// it, the plain-text send intent shown through a chooser, and hands it to the app as a
// ShareRequest (the backend then shows its own share sheet). Every other call is accepted and
// ignored: nothing reaches a shell, a URL opener or the network.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace nb::sdl {

struct ShareRequest {
    std::string chooserTitle;  // "Share Via"
    std::string subject;       // the invitation
    std::string title;
    std::string text;          // the store link
};

class DesktopAndroidBridge final : public AndroidBridge {
public:
    using ShareHandler = std::function<void(const ShareRequest&)>;
    explicit DesktopAndroidBridge(ShareHandler onShare) : onShare_(std::move(onShare)) {}

    std::string staticStringField(const std::string& cls, const std::string& field) override;
    AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) override;
    AndroidObject call(const AndroidObject& target, const std::string& method,
                       const std::vector<AndroidArg>& args) override;
    AndroidObject callStatic(const std::string& cls, const std::string& method,
                             const std::vector<AndroidArg>& args) override;
    AndroidObject currentActivity() override;

    // What happened that the desktop cannot do, one line each (for diagnostics).
    const std::vector<std::string>& ignored() const { return ignored_; }

private:
    // Every handle the game holds was made here, so a handle always points at one of these.
    struct Object {
        enum class Kind { Intent, Chooser, Activity } kind;
        std::string action, type;
        std::map<std::string, std::string> extras;
        std::shared_ptr<Object> intent;  // Chooser: the intent it wraps
        std::string title;               // Chooser
    };
    static std::shared_ptr<Object> unwrap(const AndroidObject& o);
    void ignore(std::string what);

    ShareHandler onShare_;
    std::vector<std::string> ignored_;
};

}  // namespace nb::sdl
