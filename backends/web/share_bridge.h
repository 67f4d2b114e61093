#pragma once
// The Android bridge in the browser. It understands the one thing the game builds through it,
// the plain-text send intent shown through a chooser, and hands it to the page as a
// ShareRequest (Web Share where the browser has it, else the game's own share sheet). Every
// other call is accepted, noted and ignored.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace nb::web {

struct ShareRequest {
    std::string chooserTitle;  // "Share Via"
    std::string subject;       // the invitation
    std::string title;
    std::string text;          // the store link
    // The invitation and the link as one text, for a clipboard.
    std::string combined() const;
};

class WebAndroidBridge final : public AndroidBridge {
public:
    using ShareHandler = std::function<void(const ShareRequest&)>;
    explicit WebAndroidBridge(ShareHandler onShare) : onShare_(std::move(onShare)) {}

    std::string staticStringField(const std::string& cls, const std::string& field) override;
    AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) override;
    AndroidObject call(const AndroidObject& target, const std::string& method,
                       const std::vector<AndroidArg>& args) override;
    AndroidObject callStatic(const std::string& cls, const std::string& method,
                             const std::vector<AndroidArg>& args) override;
    AndroidObject currentActivity() override;

    // What the browser cannot do, one line each (for the console).
    const std::vector<std::string>& ignored() const { return ignored_; }
    std::function<void(const std::string&)> onIgnored;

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
    static AndroidObject wrap(std::shared_ptr<Object> o);
    AndroidObject ignore(std::string what);

    ShareHandler onShare_;
    std::vector<std::string> ignored_;
};

}  // namespace nb::web
