/*
 * Calls Java from C++ by name, through reflection. A call takes the thread's JNIEnv, opens a local
 * reference frame, finds the class and goes to invoke(), which picks a member with resolve(),
 * boxes the arguments, runs it and wraps the result in a global reference that outlives the frame.
 * The reflection classes and method ids are looked up once, when the bridge is built, and shared
 * by the calls. A pending Java exception forbids most further JNI calls, so failed() clears it and
 * turns it into text before work goes on.
 */
#include "backends/android/jni_bridge.h"

#include <algorithm>
#include <cstdint>

namespace nb::android {

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;
constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
constexpr char32_t kReplacement = 0xFFFD;

// Pops the local frame pushed on construction, keeping nothing.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) { env_->PushLocalFrame(capacity); }
    // Null carries no reference out to the outer frame: what must survive has to be a global
    // reference or a C++ copy by now.
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// FindClass wants slashes: "android.content.Intent" becomes "android/content/Intent". Only dots
// change, so the `$` of a nested class stays.
std::string slashed(std::string cls) {
    std::replace(cls.begin(), cls.end(), '.', '/');
    return cls;
}

// NewString takes UTF-16 and a length, so zeros inside the text and characters beyond U+FFFF
// survive; NewStringUTF would expect JNI's modified UTF-8.
jstring newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string s = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(s.data()), jsize(s.size()));
}

// A null Java string reads as an empty one. The region call copies into our own buffer, so there
// are no string characters to release afterwards.
std::string readString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize n = env->GetStringLength(s);
    std::u16string out(std::size_t(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(out.data()));
    return toUtf8(out);
}

}  // namespace

std::u16string toUtf16(std::string_view in) {
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // below: an overlong form
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes give two units), so this one
    // reservation is enough.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        // Stays -1 for a byte that cannot lead a sequence: a continuation byte (0x80 to 0xBF) or
        // anything from 0xF8 up.
        int extra = -1;
        char32_t cp = 0;
        if (lead < 0x80) extra = 0, cp = lead;
        else if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
        bool ok = extra >= 0;
        // At least 1, so the loop always advances. A byte that fails as a continuation is not
        // counted and is read again as a lead: C3 41 gives U+FFFD, then "A".
        std::size_t used = 1;
        for (int k = 1; ok && k <= extra; ++k) {
            const std::size_t at = i + std::size_t(k);
            if (at >= in.size() || (static_cast<unsigned char>(in[at]) & 0xC0) != 0x80) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
                // 0x20AC.
                cp = (cp << 6) | (static_cast<unsigned char>(in[at]) & 0x3F);
                ++used;
            }
        }
        // `ok` comes first because kLeast has no entry for -1. C0 80 decodes to 0, below the 0x80
        // a two-byte form must reach, and is refused; so are surrogates and values past the last
        // code point.
        if (ok && (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) cp = kReplacement;  // the bytes looked at so far are dropped
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
            // 0x200, give 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += used;
    }
    return out;
}

std::string toUtf8(std::u16string_view in) {
    std::string out;
    // Only a starting size: a single unit can take three bytes.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of `i` skips
            // the second half of the pair.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;  // a lone surrogate
        }
        // The size of the code point sets the length; the first byte's leading ones announce it,
        // and each later byte carries six bits. 0x20AC gives E2 82 AC.
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// The reflection classes and methods the bridge resolves calls with, as global references.
struct JniBridge::Reflection {
    // FindClass returns local references, which would die with their frame, so global ones are
    // kept. They also keep the classes loaded, which the method ids below depend on.
    jclass object, string, clazz, method, constructor, invocationTarget, throwable;
    jmethodID getMethods, getConstructors, isInstance, isAssignableFrom, isPrimitive;
    jmethodID methodName, methodParams, methodModifiers, methodInvoke, methodText;
    jmethodID ctorParams, ctorNewInstance, ctorText;
    jmethodID throwableText, cause;

    explicit Reflection(JNIEnv* env) {
        auto global = [&](const char* name) {
            jclass local = env->FindClass(name);
            auto g = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
            return g;
        };
        object = global("java/lang/Object");
        string = global("java/lang/String");
        clazz = global("java/lang/Class");
        method = global("java/lang/reflect/Method");
        constructor = global("java/lang/reflect/Constructor");
        invocationTarget = global("java/lang/reflect/InvocationTargetException");
        throwable = global("java/lang/Throwable");
        // A descriptor lists the parameters in brackets, then the result: `[L...;` is an array of
        // objects, `Z` a boolean, `I` an int. It must match the Java declaration exactly.
        getMethods = jni(env, clazz, "getMethods", "()[Ljava/lang/reflect/Method;");
        getConstructors = jni(env, clazz, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
        isInstance = jni(env, clazz, "isInstance", "(Ljava/lang/Object;)Z");
        isAssignableFrom = jni(env, clazz, "isAssignableFrom", "(Ljava/lang/Class;)Z");
        isPrimitive = jni(env, clazz, "isPrimitive", "()Z");
        methodName = jni(env, method, "getName", "()Ljava/lang/String;");
        methodParams = jni(env, method, "getParameterTypes", "()[Ljava/lang/Class;");
        methodModifiers = jni(env, method, "getModifiers", "()I");
        methodInvoke =
            jni(env, method, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;");
        methodText = jni(env, method, "toString", "()Ljava/lang/String;");
        ctorParams = jni(env, constructor, "getParameterTypes", "()[Ljava/lang/Class;");
        ctorNewInstance = jni(env, constructor, "newInstance", "([Ljava/lang/Object;)Ljava/lang/Object;");
        ctorText = jni(env, constructor, "toString", "()Ljava/lang/String;");
        throwableText = jni(env, throwable, "toString", "()Ljava/lang/String;");
        cause = jni(env, throwable, "getCause", "()Ljava/lang/Throwable;");
    }
    static jmethodID jni(JNIEnv* env, jclass cls, const char* name, const char* sig) {
        return env->GetMethodID(cls, name, sig);
    }
    // Method ids are not references and need no release. The JNIEnv is passed in because it
    // belongs to one thread and cannot be stored.
    void release(JNIEnv* env) {
        for (jclass c : {object, string, clazz, method, constructor, invocationTarget, throwable})
            env->DeleteGlobalRef(c);
    }
};

// Keeps the VM pointer, which threads may share, and asks for a JNIEnv when needed. `activity` may
// be a local reference that ends with the caller, hence the global one.
JniBridge::JniBridge(JavaVM* vm, jobject activity, Log* log) : vm_(vm), log_(log) {
    JNIEnv* e = env();
    r_ = new Reflection(e);
    if (activity) activity_ = e->NewGlobalRef(activity);
}

JniBridge::~JniBridge() {
    JNIEnv* e = env();
    if (activity_) e->DeleteGlobalRef(activity_);
    r_->release(e);
    delete r_;
}

// Null leaves the bridge without an activity. Handles given out earlier still refer to the old
// one, since each holds its own global reference.
void JniBridge::setActivity(jobject activity) {
    JNIEnv* e = env();
    if (activity_) e->DeleteGlobalRef(activity_);
    activity_ = activity ? e->NewGlobalRef(activity) : nullptr;
}

// Gives the calling thread's own JNIEnv, attaching the thread first if the VM does not know it
// yet. The result must not be passed to another thread.
JNIEnv* JniBridge::env() const {
    JNIEnv* e = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), kVersion) == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
        vm_->AttachCurrentThread(&e, nullptr);
#else
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
#endif
    }
    return e;
}

// The pointer is borrowed: it is good only while some copy of the handle lives.
jobject JniBridge::object(const AndroidObject& handle) {
    return static_cast<jobject>(handle.handle.get());
}

AndroidObject JniBridge::wrap(JNIEnv* env, jobject local) const {
    if (!local) return {};
    jobject global = env->NewGlobalRef(local);
    JavaVM* vm = vm_;
    // Runs when the last copy of the handle goes, on whichever thread drops it, so it asks for
    // that thread's JNIEnv. It captures the VM and not the bridge, so a handle may outlive the
    // bridge.
    return AndroidObject{std::shared_ptr<void>(global, [vm](void* ref) {
        JNIEnv* e = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&e), kVersion) == JNI_OK)
            e->DeleteGlobalRef(static_cast<jobject>(ref));
    })};
}

// The message stays until the next failure; a success does not reset it. The counter is what tells
// whether a given call failed, and invoke() uses it that way.
void JniBridge::fail(const std::string& message) {
    ++errors_;
    lastError_ = message;
    if (log_) log_->write("android: " + message);
}

// True (after clearing it and keeping its text) when a Java exception is pending.
bool JniBridge::failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable t = env->ExceptionOccurred();
    // Cleared before anything else, because the calls below run Java code and may not start with
    // an exception pending.
    env->ExceptionClear();
    // A reflective call wraps what the method threw; report that.
    if (env->IsInstanceOf(t, r_->invocationTarget)) {
        auto cause = static_cast<jthrowable>(env->CallObjectMethod(t, r_->cause));
        // If asking for the cause throws, or there is none, the wrapper itself is reported.
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (cause) t = cause;
    }
    // toString() can be overridden and throw as well, so its result is read only after the check.
    // References made here are left to the caller's frame.
    auto text = static_cast<jstring>(env->CallObjectMethod(t, r_->throwableText));
    std::string message = what + ": ";
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        message += "an exception that cannot be printed";
    } else {
        message += readString(env, text);
    }
    fail(message);
    return true;
}

// FindClass throws when it finds no class; failed() records that and the caller sees null.
jclass JniBridge::findClass(JNIEnv* env, const std::string& cls) {
    jclass c = env->FindClass(slashed(cls).c_str());
    if (failed(env, "class " + cls)) return nullptr;
    return c;
}

// The public member of `cls` with that name (any name for constructors) and as many
// parameters as there are arguments, that takes every argument, best fit first: a parameter
// of the argument's own class beats one of a wider type; a tie goes to the member whose
// parameters are all narrower, then to the first in the members' text order. Local
// references are dropped as the search goes (a class can have hundreds of members); the
// caller's local frame takes what is left when a Java exception cuts it short.
jobject JniBridge::resolve(JNIEnv* env, jclass cls, Kind kind, const std::string& name,
                           const std::vector<AndroidArg>& args) {
    const bool ctor = kind == Kind::Constructor;
    const std::string what = "looking up " + (ctor ? std::string("a constructor") : name);
    // getMethods() lists public methods, inherited ones too; getConstructors() lists the class's
    // own public constructors.
    auto members = static_cast<jobjectArray>(
        env->CallObjectMethod(cls, ctor ? r_->getConstructors : r_->getMethods));
    if (failed(env, what)) return nullptr;
    const jsize count = env->GetArrayLength(members);

    // How well `m` takes the arguments: -1 when it does not; -2 on a Java exception.
    auto fit = [&](jobject m, jobjectArray& params) -> int {
        // Name, then static or not, then parameter count are tested before any argument is
        // compared. `params` may be set even when the answer is -1, so the loop below drops it in
        // that case too.
        if (!ctor) {
            auto n = static_cast<jstring>(env->CallObjectMethod(m, r_->methodName));
            if (env->ExceptionCheck()) return -2;
            const bool same = readString(env, n) == name;
            env->DeleteLocalRef(n);
            if (!same) return -1;
            const jint modifiers = env->CallIntMethod(m, r_->methodModifiers);
            if (env->ExceptionCheck()) return -2;
            if (((modifiers & kStatic) != 0) != (kind == Kind::StaticMethod)) return -1;
        }
        params = static_cast<jobjectArray>(env->CallObjectMethod(m, ctor ? r_->ctorParams : r_->methodParams));
        if (env->ExceptionCheck()) return -2;
        if (env->GetArrayLength(params) != jsize(args.size())) return -1;
        // Two points for a parameter of the argument's exact class, one for a wider type. For a
        // string and an Intent, (String, Intent) scores 4 and (CharSequence, Object) scores 2.
        // Without arguments a match scores 0.
        int score = 0;
        for (std::size_t a = 0; a < args.size(); ++a) {
            auto p = static_cast<jclass>(env->GetObjectArrayElement(params, jsize(a)));
            int s = -1;
            if (std::holds_alternative<std::string>(args[a])) {
                if (env->IsSameObject(p, r_->string))
                    s = 2;
                else if (env->CallBooleanMethod(p, r_->isAssignableFrom, r_->string))
                    s = 1;
            } else if (jobject o = object(std::get<AndroidObject>(args[a]))) {
                jclass oc = env->GetObjectClass(o);
                if (env->IsSameObject(p, oc))
                    s = 2;
                else if (env->CallBooleanMethod(p, r_->isInstance, o))
                    s = 1;
                env->DeleteLocalRef(oc);
            } else if (!env->CallBooleanMethod(p, r_->isPrimitive)) {
                s = 1;  // a null reference fits any parameter but a primitive one
            }
            // Deleting a local reference is allowed with an exception pending, so it is done
            // before the check.
            env->DeleteLocalRef(p);
            if (env->ExceptionCheck()) return -2;
            if (s < 0) return -1;
            score += s;
        }
        return score;
    };
    // Empty when an exception is pending before or after the call. It is left pending for the
    // failed() in the loop, which ends the search.
    auto text = [&](jobject m) {
        if (env->ExceptionCheck()) return std::string();
        auto t = static_cast<jstring>(env->CallObjectMethod(m, ctor ? r_->ctorText : r_->methodText));
        if (env->ExceptionCheck()) return std::string();
        std::string out = readString(env, t);
        env->DeleteLocalRef(t);
        return out;
    };
    // Whether every parameter of `a` can be passed where `b` has its parameter.
    auto narrower = [&](jobjectArray a, jobjectArray b) {
        bool all = !env->ExceptionCheck();
        for (jsize i = 0; all && i < jsize(args.size()); ++i) {
            auto pa = static_cast<jclass>(env->GetObjectArrayElement(a, i));
            auto pb = static_cast<jclass>(env->GetObjectArrayElement(b, i));
            // Equal types count as narrower too, so two members with the same parameters are
            // narrower than each other and the tie stays open.
            all = env->CallBooleanMethod(pb, r_->isAssignableFrom, pa) && !env->ExceptionCheck();
            env->DeleteLocalRef(pa);
            env->DeleteLocalRef(pb);
        }
        return all;
    };

    jobject best = nullptr;
    jobjectArray bestParams = nullptr;
    // Below the 0 of a match without arguments, and equal to a refusal, so a refused member is
    // never taken.
    int bestScore = -1;
    std::string bestText;
    for (jsize i = 0; i < count; ++i) {
        jobject m = env->GetObjectArrayElement(members, i);
        jobjectArray params = nullptr;
        const int score = fit(m, params);
        if (score == -2) {
            failed(env, what);
            return nullptr;
        }
        bool better = score > bestScore;
        std::string mine;
        if (score >= 0 && score == bestScore) {
            // For a null argument, f(Object) and f(String) both score 1; a String fits an Object
            // parameter but not the reverse, so f(String) wins. When both or neither are narrower,
            // the text decides, so the choice does not hang on the order reflection lists members
            // in.
            const bool a = narrower(params, bestParams), b = narrower(bestParams, params);
            mine = text(m);
            better = a != b ? a : mine < bestText;
        } else if (better) {
            mine = text(m);
        }
        if (failed(env, what)) return nullptr;
        if (better) {
            if (best) env->DeleteLocalRef(best);
            if (bestParams) env->DeleteLocalRef(bestParams);
            // The references of the winner are kept and the previous winner's dropped, so at most
            // two candidates are held at a time.
            best = m;
            bestParams = params;
            bestScore = score;
            bestText = std::move(mine);
        } else {
            env->DeleteLocalRef(m);
            if (params) env->DeleteLocalRef(params);
        }
    }
    env->DeleteLocalRef(members);
    if (bestParams) env->DeleteLocalRef(bestParams);
    return best;
}

// Builds the Object[] that Method.invoke and Constructor.newInstance take. An empty handle becomes
// a null element. Each string's local reference is dropped at once, since the array holds it.
jobjectArray JniBridge::boxArgs(JNIEnv* env, const std::vector<AndroidArg>& args) {
    jobjectArray array = env->NewObjectArray(jsize(args.size()), r_->object, nullptr);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (auto* s = std::get_if<std::string>(&args[i])) {
            jstring js = newString(env, *s);
            env->SetObjectArrayElement(array, jsize(i), js);
            env->DeleteLocalRef(js);
        } else {
            env->SetObjectArrayElement(array, jsize(i), object(std::get<AndroidObject>(args[i])));
        }
    }
    return array;
}

AndroidObject JniBridge::invoke(JNIEnv* env, jclass cls, jobject target, Kind kind,
                                const std::string& name, const std::vector<AndroidArg>& args) {
    const std::string what = kind == Kind::Constructor ? "new object" : name;
    // resolve() returns null both when it has reported an exception and when nothing fits. An
    // unchanged count means the second, which still needs a message.
    const std::uint64_t errorsBefore = errors_;
    jobject member = resolve(env, cls, kind, name, args);
    if (!member) {
        if (errors_ == errorsBefore)
            fail("no public " + std::string(kind == Kind::Constructor ? "constructor" : "method " + name) +
                 " takes these " + std::to_string(args.size()) + " argument(s)");
        return {};
    }
    jobjectArray boxed = boxArgs(env, args);
    // Runs the reflected member's own newInstance(boxed) or invoke(target, boxed). The target is
    // null for a static method, where Method.invoke ignores it.
    jobject result = kind == Kind::Constructor
                         ? env->CallObjectMethod(member, r_->ctorNewInstance, boxed)
                         : env->CallObjectMethod(member, r_->methodInvoke, target, boxed);
    if (failed(env, what)) return {};
    // Reflection boxes a primitive result, so an int arrives as a java.lang.Integer. A void method
    // or a null result gives an empty handle, just as a failure does; only errors() tells them
    // apart.
    return wrap(env, result);
}

std::string JniBridge::staticStringField(const std::string& cls, const std::string& field) {
    JNIEnv* e = env();
    LocalFrame frame(e, 16);
    jclass c = findClass(e, cls);
    if (!c) return {};
    // The descriptor is part of the lookup, so the field must be declared as String. This can also
    // run the class's static initialiser, whose exception would be reported here.
    jfieldID id = e->GetStaticFieldID(c, field.c_str(), "Ljava/lang/String;");
    if (failed(e, cls + "." + field)) return {};
    auto value = static_cast<jstring>(e->GetStaticObjectField(c, id));
    if (failed(e, cls + "." + field)) return {};
    // The text is copied into the C++ string before the frame drops `value`. A null field reads as
    // empty.
    return readString(e, value);
}

AndroidObject JniBridge::newObject(const std::string& cls, const std::vector<AndroidArg>& args) {
    JNIEnv* e = env();
    LocalFrame frame(e, 32);
    jclass c = findClass(e, cls);
    if (!c) return {};
    // The name is a mere label: resolve() does not compare names for constructors.
    return invoke(e, c, nullptr, Kind::Constructor, "<init>", args);
}

AndroidObject JniBridge::call(const AndroidObject& target, const std::string& method,
                              const std::vector<AndroidArg>& args) {
    JNIEnv* e = env();
    LocalFrame frame(e, 32);
    jobject o = object(target);
    if (!o) {
        fail("call of " + method + " on an empty handle");
        return {};
    }
    // The object's runtime class, not the type it was declared with, so overloads are sought among
    // all its public methods.
    jclass c = e->GetObjectClass(o);
    return invoke(e, c, o, Kind::Method, method, args);
}

AndroidObject JniBridge::callStatic(const std::string& cls, const std::string& method,
                                    const std::vector<AndroidArg>& args) {
    JNIEnv* e = env();
    LocalFrame frame(e, 32);
    jclass c = findClass(e, cls);
    if (!c) return {};
    return invoke(e, c, nullptr, Kind::StaticMethod, method, args);
}

// Each call makes a new global reference, so the handle stays usable after setActivity() replaces
// the bridge's own. No local reference is made, hence no frame.
AndroidObject JniBridge::currentActivity() { return activity_ ? wrap(env(), activity_) : AndroidObject{}; }

}  // namespace nb::android
