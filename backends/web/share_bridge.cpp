/*
 * Imitates the few Android calls needed to share plain text and turns them into a ShareRequest. A
 * caller creates an Intent, fills it through call(), may wrap it with createChooser, and hands it
 * to startActivity on the object from currentActivity(); the intent's contents are read only at
 * that last step. Handles point at shared objects, so setters change the Intent in place. Calls
 * outside this path end in ignore(), which records them and returns an empty handle.
 */
#include "backends/web/share_bridge.h"

namespace nb::web {

namespace {
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kSend = "android.intent.action.SEND";
constexpr const char* kSubject = "android.intent.extra.SUBJECT";
constexpr const char* kTitle = "android.intent.extra.TITLE";
constexpr const char* kText = "android.intent.extra.TEXT";

// Gives null both for a missing argument and for one of another type, so callers test one pointer.
// The pointer refers into `args` and lasts no longer than that vector's element.
const std::string* str(const std::vector<AndroidArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
}  // namespace

// An empty part adds no separator. "Play" and "link" give "Play\nlink", while "Play " already ends
// in a space and gives "Play link".
std::string ShareRequest::combined() const {
    if (subject.empty()) return text;
    if (text.empty()) return subject;
    const char last = subject.back();
    return subject + (last == '\n' || last == ' ' ? "" : "\n") + text;
}

// The cast is unchecked, so a non-empty handle must come from wrap(). An empty handle gives null,
// which callers test before use.
std::shared_ptr<WebAndroidBridge::Object> WebAndroidBridge::unwrap(const AndroidObject& o) {
    return std::static_pointer_cast<Object>(o.handle);
}

AndroidObject WebAndroidBridge::wrap(std::shared_ptr<Object> o) { return AndroidObject{std::move(o)}; }

AndroidObject WebAndroidBridge::ignore(std::string what) {
    // The callback runs before the string is moved into the list; the other order would hand it a
    // moved-from string.
    if (onIgnored) onIgnored(what);
    ignored_.push_back(std::move(what));
    return {};
}

std::string WebAndroidBridge::staticStringField(const std::string& cls, const std::string& field) {
    if (cls == kIntent) {
        if (field == "ACTION_SEND") return kSend;
        if (field == "EXTRA_SUBJECT") return kSubject;
        if (field == "EXTRA_TITLE") return kTitle;
        if (field == "EXTRA_TEXT") return kText;
    }
    ignore("static field " + cls + "." + field);
    return {};
}

AndroidObject WebAndroidBridge::newObject(const std::string& cls, const std::vector<AndroidArg>& args) {
    if (cls != kIntent || !args.empty()) return ignore("new " + cls);
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Intent;
    return wrap(std::move(o));
}

AndroidObject WebAndroidBridge::call(const AndroidObject& target, const std::string& method,
                                     const std::vector<AndroidArg>& args) {
    auto o = unwrap(target);
    if (!o) return ignore(method + " on nothing");
    if (o->kind == Object::Kind::Intent) {
        const std::string* a = str(args, 0);
        const std::string* b = str(args, 1);
        if (method == "setAction" && a && args.size() == 1) {
            o->action = *a;
            // Returning the same handle lets setters be chained. With a wrong argument type or
            // count, no branch matches and the call is recorded as ignored at the end.
            return target;
        }
        if (method == "setType" && a && args.size() == 1) {
            o->type = *a;
            return target;
        }
        if (method == "putExtra" && a && b && args.size() == 2) {
            o->extras[*a] = *b;
            return target;
        }
    }
    if (o->kind == Object::Kind::Activity && method == "startActivity" && args.size() == 1) {
        const auto* arg = std::get_if<AndroidObject>(&args[0]);
        auto started = arg ? unwrap(*arg) : nullptr;
        std::shared_ptr<Object> intent = started;
        std::string chooserTitle;
        // A chooser is opened one level to reach its intent. An intent started directly leaves the
        // chooser title empty.
        if (started && started->kind == Object::Kind::Chooser) {
            intent = started->intent;
            chooserTitle = started->title;
        }
        // Both fields must match exactly, so an intent whose action or type was never set is
        // ignored.
        if (intent && intent->kind == Object::Kind::Intent && intent->action == kSend &&
            intent->type == "text/plain") {
            ShareRequest r;
            r.chooserTitle = chooserTitle;
            // An extra that was never put becomes an empty string and does not stop the share.
            auto extra = [&](const char* k) {
                auto it = intent->extras.find(k);
                return it == intent->extras.end() ? std::string() : it->second;
            };
            r.subject = extra(kSubject);
            r.title = extra(kTitle);
            r.text = extra(kText);
            if (onShare_) onShare_(r);
            return {};
        }
        return ignore("startActivity with an intent the browser cannot send");
    }
    return ignore(method);
}

AndroidObject WebAndroidBridge::callStatic(const std::string& cls, const std::string& method,
                                           const std::vector<AndroidArg>& args) {
    if (cls == kIntent && method == "createChooser" && args.size() == 2) {
        const auto* target = std::get_if<AndroidObject>(&args[0]);
        const std::string* title = str(args, 1);
        auto intent = target ? unwrap(*target) : nullptr;
        if (intent && intent->kind == Object::Kind::Intent && title) {
            auto c = std::make_shared<Object>();
            c->kind = Object::Kind::Chooser;
            // The chooser keeps the same Intent object, not a copy, so extras put after
            // createChooser still reach the request.
            c->intent = std::move(intent);
            c->title = *title;
            return wrap(std::move(c));
        }
    }
    return ignore("static " + cls + "." + method);
}

AndroidObject WebAndroidBridge::currentActivity() {
    // Each call makes a new object; call() checks only its kind, so any of them can start an
    // intent.
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Activity;
    return wrap(std::move(o));
}

}  // namespace nb::web
