/*
 * Builds and starts an Android send intent through the bridge, reading the action and extra names
 * from the Intent class by field name.
 */
#include "game/extras/share_intent.h"

namespace nb {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

void sendTextIntent(AndroidBridge& a, const ShareText& share) {
    AndroidObject intent = a.newObject(kIntent, {});
    a.call(intent, "setAction", {a.staticStringField(kIntent, "ACTION_SEND")});
    a.call(intent, "setType", {std::string("text/plain")});
    a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_SUBJECT"), share.subject});
    a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_TITLE"), share.title});
    a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_TEXT"), share.text});
    AndroidObject activity = a.currentActivity();
    // createChooser wraps the send intent in a second one; starting that one makes Android offer
    // the choice of apps under the share.chooser title.
    AndroidObject chooser = a.callStatic(kIntent, "createChooser", {intent, share.chooser});
    a.call(activity, "startActivity", {chooser});
}

}  // namespace nb
