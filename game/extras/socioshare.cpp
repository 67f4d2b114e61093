#include "game/extras/socioshare.h"

namespace nb {

namespace {
constexpr const char* kIntent = "android.content.Intent";
}

socioshare::socioshare() {
    expose("OnAndroidTextSharingClick", [this] { OnAndroidTextSharingClick(); });
}

void socioshare::awake() { body_ = ctx().config.storeLink; }

// No guard: every click makes its own request.
void socioshare::OnAndroidTextSharingClick() { ShareAndroidText(); }

void socioshare::ShareAndroidText() {
    ctx().scheduler.waitEndOfFrame(*this, [this] {
        AndroidBridge& a = ctx().android;
        AndroidObject intent = a.newObject(kIntent, {});
        a.call(intent, "setAction", {a.staticStringField(kIntent, "ACTION_SEND")});
        a.call(intent, "setType", {std::string("text/plain")});
        a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_SUBJECT"), subject_});
        a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_TITLE"), std::string("TITLE")});
        a.call(intent, "putExtra", {a.staticStringField(kIntent, "EXTRA_TEXT"), body_});
        AndroidObject activity = a.currentActivity();
        AndroidObject chooser = a.callStatic(kIntent, "createChooser", {intent, std::string("Share Via")});
        a.call(activity, "startActivity", {chooser});
    });
}

}  // namespace nb
