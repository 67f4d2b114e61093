/*
 * Plays the part of Android's intent classes with small shared objects held behind opaque handles.
 * The game reads constants, builds an intent, fills it through setters, may wrap it in a chooser
 * and starts it on the activity; a plain-text send then reaches the share handler as a request,
 * synchronously within that call. Whatever does not match this path ends in one place that reports
 * it and returns an empty object, or an empty string for a constant.
 */
#include "backends/common/share_bridge.h"

namespace nb::backend {

namespace {
// The extras' names serve twice: the game gets them as constants and stores under them, and
// startActivity looks the values up by the same strings.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kSend = "android.intent.action.SEND";
constexpr const char* kSubject = "android.intent.extra.SUBJECT";
constexpr const char* kTitle = "android.intent.extra.TITLE";
constexpr const char* kText = "android.intent.extra.TEXT";

// Null when the argument is absent or not a string, so callers test presence and type at once. The
// pointer reaches into `args` and lasts no longer than it.
const std::string* str(const std::vector<AndroidArg>& args, std::size_t i) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i])) return nullptr;
    return &std::get<std::string>(args[i]);
}
}  // namespace

std::string ShareRequest::combined() const {
    if (subject.empty()) return text;
    if (text.empty()) return subject;
    const char last = subject.back();
    // "Join me" and a link are joined by a line break; a subject already ending in a space or line
    // break gets nothing added.
    return subject + (last == '\n' || last == ' ' ? "" : "\n") + text;
}

// The cast is unchecked and relies on the handle coming from wrap; an empty handle gives null,
// which callers test for.
std::shared_ptr<ShareBridge::Object> ShareBridge::unwrap(const AndroidObject& o) {
    return std::static_pointer_cast<Object>(o.handle);
}

AndroidObject ShareBridge::wrap(std::shared_ptr<Object> o) { return AndroidObject{std::move(o)}; }

AndroidObject ShareBridge::ignore(std::string what) {
    // Reported before the text is moved into the kept list, and whether or not that list is full.
    if (onIgnored) onIgnored(what);
    if (ignored_.size() < kMaxIgnored) ignored_.push_back(std::move(what));
    return {};
}

std::string ShareBridge::staticStringField(const std::string& cls, const std::string& field) {
    if (cls == kIntent) {
        if (field == "ACTION_SEND") return kSend;
        if (field == "EXTRA_SUBJECT") return kSubject;
        if (field == "EXTRA_TITLE") return kTitle;
        if (field == "EXTRA_TEXT") return kText;
    }
    ignore("static field " + cls + "." + field);
    return {};
}

AndroidObject ShareBridge::newObject(const std::string& cls, const std::vector<AndroidArg>& args) {
    if (cls != kIntent || !args.empty()) return ignore("new " + cls);
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Intent;
    return wrap(std::move(o));
}

AndroidObject ShareBridge::call(const AndroidObject& target, const std::string& method,
                                const std::vector<AndroidArg>& args) {
    auto o = unwrap(target);
    if (!o) return ignore(method + " on nothing");
    if (o->kind == Object::Kind::Intent) {
        // Intent's setters return the intent, as Android's do.
        const std::string* a = str(args, 0);
        const std::string* b = str(args, 1);
        // The argument count must match exactly, so another overload of the same name falls
        // through to the ignored calls.
        if (method == "setAction" && a && args.size() == 1) {
            o->action = *a;
            // Handing back the same handle lets setters be chained on one shared intent.
            return target;
        }
        if (method == "setType" && a && args.size() == 1) {
            o->type = *a;
            return target;
        }
        if (method == "putExtra" && a && b && args.size() == 2) {
            // Putting the same key again replaces its value.
            o->extras[*a] = *b;
            return target;
        }
        return ignore("intent." + method);
    }
    if (o->kind == Object::Kind::Activity && method == "startActivity" && args.size() == 1) {
        const auto* arg = std::get_if<AndroidObject>(&args[0]);
        auto started = arg ? unwrap(*arg) : nullptr;
        std::shared_ptr<Object> intent;
        std::string chooserTitle;
        if (started && started->kind == Object::Kind::Chooser) {
            intent = started->intent;
            chooserTitle = started->title;
        } else if (!options_.requireChooser) {
            // With requireChooser set, a bare object leaves `intent` null and is turned away
            // below. Otherwise it may be any kind of object, hence the kind check that follows.
            intent = started;
        }
        if (intent && intent->kind == Object::Kind::Intent && intent->action == kSend &&
            intent->type == "text/plain") {
            auto extra = [&](const char* k) {
                auto it = intent->extras.find(k);
                // An extra that was never put arrives as an empty string, so a request can lack a
                // subject or a link.
                return it == intent->extras.end() ? std::string() : it->second;
            };
            ShareRequest r{chooserTitle, extra(kSubject), extra(kTitle), extra(kText)};
            if (onShare_) onShare_(r);
            return {};
        }
        if (!started) return ignore("startActivity of nothing");
        // Must come before the last message, which reads the intent's action and type.
        if (!intent) return ignore("startActivity without a chooser");
        return ignore("startActivity of " + intent->action + " " + intent->type);
    }
    return ignore(method);
}

AndroidObject ShareBridge::callStatic(const std::string& cls, const std::string& method,
                                      const std::vector<AndroidArg>& args) {
    if (cls == kIntent && method == "createChooser" && args.size() == 2) {
        const auto* target = std::get_if<AndroidObject>(&args[0]);
        const std::string* title = str(args, 1);
        auto intent = target ? unwrap(*target) : nullptr;
        if (intent && intent->kind == Object::Kind::Intent && title) {
            auto c = std::make_shared<Object>();
            c->kind = Object::Kind::Chooser;
            // With the copy, a putExtra made after createChooser no longer shows in what is
            // shared; without it, chooser and game hold the same intent.
            c->intent = options_.chooserCopiesIntent ? std::make_shared<Object>(*intent) : std::move(intent);
            c->title = *title;
            return wrap(std::move(c));
        }
    }
    return ignore("static " + cls + "." + method);
}

AndroidObject ShareBridge::currentActivity() {
    // A fresh object each time is enough, as an activity carries no state here beyond its kind.
    auto o = std::make_shared<Object>();
    o->kind = Object::Kind::Activity;
    return wrap(std::move(o));
}

}  // namespace nb::backend
