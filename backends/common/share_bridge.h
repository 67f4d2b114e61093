#pragma once
// The Android bridge for backends without Android. It understands the one thing the game
// builds through it, the plain-text send intent (usually shown through a chooser), and hands
// it over as a ShareRequest; the backend then shows its own way of sharing. Fields read
// Android's own constant values, so intents read the same as on a phone. Every other call is
// accepted, noted and ignored: nothing reaches a shell, a URL opener or the network.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace nb::backend {

struct ShareRequest {
    std::string chooserTitle;  // "Share Via"
    std::string subject;       // the invitation
    std::string title;
    std::string text;          // the store link
    // The invitation and, on its own line, the link, as one text for a clipboard.
    std::string combined() const;
};

struct ShareBridgeOptions {
    // Only an intent started through Intent.createChooser shares; a bare one is ignored.
    bool requireChooser = false;
    // The chooser keeps the intent as it was when the chooser was made; otherwise later
    // changes to the intent still reach it.
    bool chooserCopiesIntent = false;
};

class ShareBridge : public AndroidBridge {
public:
    using ShareHandler = std::function<void(const ShareRequest&)>;
    explicit ShareBridge(ShareHandler onShare, ShareBridgeOptions options = {})
        : onShare_(std::move(onShare)), options_(options) {}

    std::string staticStringField(const std::string& cls, const std::string& field) override;
    AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) override;
    AndroidObject call(const AndroidObject& target, const std::string& method,
                       const std::vector<AndroidArg>& args) override;
    AndroidObject callStatic(const std::string& cls, const std::string& method,
                             const std::vector<AndroidArg>& args) override;
    AndroidObject currentActivity() override;

    // What this backend cannot do, one line each (the first kMaxIgnored kept, for diagnostics).
    static constexpr std::size_t kMaxIgnored = 64;
    const std::vector<std::string>& ignored() const { return ignored_; }
    // Told of every ignored call, also past the kept ones.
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
    ShareBridgeOptions options_;
    std::vector<std::string> ignored_;
};

}  // namespace nb::backend
