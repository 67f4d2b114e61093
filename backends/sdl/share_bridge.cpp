/*
 * Stands in for the few Android classes a text share goes through. Objects are tagged as intent,
 * chooser or activity behind a shared handle: setters fill an intent, createChooser wraps a copy
 * of it, and startActivity on the activity turns that chooser into a ShareRequest for the handler.
 * Requests outside this path are noted through ignore() and answered with an empty value, so the
 * caller carries on.
 */
#include "backends/sdl/share_bridge.h"

namespace nb::sdl {

namespace {
constexpr const char* kIntent = "android.content.Intent";

// Null both when the argument is absent and when it holds another type, so callers need a single
// test.
const std::string* text(const std::vector<AndroidArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
const AndroidObject* object(const std::vector<AndroidArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<AndroidObject>(&args[i]) : nullptr;
}
}  // namespace

// The cast is unchecked: a non-empty handle must come from this bridge. An empty one gives null,
// which callers test for.
std::shared_ptr<DesktopAndroidBridge::Object> DesktopAndroidBridge::unwrap(const AndroidObject& o) {
    return std::static_pointer_cast<Object>(o.handle);
}

// Keeps the first 64 notes and drops later ones, so a call repeated every frame cannot grow the
// list without end.
void DesktopAndroidBridge::ignore(std::string what) {
    if (ignored_.size() < 64) ignored_.push_back(std::move(what));
}

std::string DesktopAndroidBridge::staticStringField(const std::string& cls, const std::string& field) {
    // Android's own constant values, so intents read the same as on a phone.
    if (cls == kIntent) {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
        if (field == "EXTRA_TITLE") return "android.intent.extra.TITLE";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    ignore("field " + cls + "." + field);
    return {};
}

// Constructor arguments are not looked at. Another class yields an empty object, and a later call
// on that is noted as being "on nothing".
AndroidObject DesktopAndroidBridge::newObject(const std::string& cls, const std::vector<AndroidArg>&) {
    if (cls != kIntent) {
        ignore("new " + cls);
        return {};
    }
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Intent;
    return {o};
}

AndroidObject DesktopAndroidBridge::call(const AndroidObject& target, const std::string& method,
                                         const std::vector<AndroidArg>& args) {
    auto o = unwrap(target);
    if (!o) {
        ignore("call " + method + " on nothing");
        return {};
    }
    if (o->kind == Object::Kind::Intent) {
        // Both are fetched up front and may be null; a setter with a missing or non-string
        // argument falls through to the final else and leaves the intent unchanged.
        const std::string* a = text(args, 0);
        const std::string* b = text(args, 1);
        if (method == "setAction" && a) o->action = *a;
        else if (method == "setType" && a) o->type = *a;
        else if (method == "putExtra" && a && b) o->extras[*a] = *b;
        else ignore("intent." + method);
        return {};
    }
    if (o->kind == Object::Kind::Activity && method == "startActivity") {
        const AndroidObject* arg = object(args, 0);
        auto chooser = arg ? unwrap(*arg) : nullptr;
        // An intent passed directly, without createChooser around it, is refused here too.
        if (!chooser || chooser->kind != Object::Kind::Chooser || !chooser->intent) {
            ignore("startActivity without a chooser");
            return {};
        }
        const Object& intent = *chooser->intent;
        // Both must match exactly, so an intent whose action or type was never set is only noted.
        if (intent.action != "android.intent.action.SEND" || intent.type != "text/plain") {
            ignore("startActivity of " + intent.action + " " + intent.type);
            return {};
        }
        // An extra that was never put reads as an empty string, and the share still goes ahead.
        auto extra = [&](const char* name) {
            auto it = intent.extras.find(name);
            return it == intent.extras.end() ? std::string() : it->second;
        };
        ShareRequest r{chooser->title, extra("android.intent.extra.SUBJECT"),
                       extra("android.intent.extra.TITLE"), extra("android.intent.extra.TEXT")};
        // The handler runs inside startActivity, before it returns; with none set the request is
        // dropped.
        if (onShare_) onShare_(r);
        return {};
    }
    ignore("call " + method);
    return {};
}

AndroidObject DesktopAndroidBridge::callStatic(const std::string& cls, const std::string& method,
                                               const std::vector<AndroidArg>& args) {
    if (cls == kIntent && method == "createChooser") {
        const AndroidObject* arg = object(args, 0);
        auto intent = arg ? unwrap(*arg) : nullptr;
        if (!intent || intent->kind != Object::Kind::Intent) {
            ignore("createChooser without an intent");
            return {};
        }
        auto c = std::make_shared<Object>();
        c->kind = Object::Kind::Chooser;
        // The chooser shows the intent as it stands now, as Android copies it.
        c->intent = std::make_shared<Object>(*intent);
        // The title is optional: without a string as second argument it keeps its default.
        if (const std::string* t = text(args, 1)) c->title = *t;
        return {c};
    }
    ignore("static " + cls + "." + method);
    return {};
}

// A fresh object each time is enough, since call() reads nothing from an activity but its kind.
AndroidObject DesktopAndroidBridge::currentActivity() {
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Activity;
    return {o};
}

}  // namespace nb::sdl
