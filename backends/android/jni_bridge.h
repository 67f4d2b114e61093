#pragma once
// The Android bridge over JNI. Classes are named as in Java ("android.content.Intent");
// methods and constructors are found by name and by the arguments given, through
// reflection, so overloads resolve as a Java call with those arguments would (a string
// argument prefers a String parameter, then a CharSequence or Object one). Strings cross as
// java.lang.String (UTF-8 on this side, UTF-16 on the other), objects as global references
// that live as long as their handle.
//
// A Java exception never escapes: the call returns an empty handle (or an empty string),
// the exception is cleared, and its text is kept in lastError() and written to the log.
#include <jni.h>

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace nb::android {

class JniBridge final : public AndroidBridge {
public:
    // `activity` is the activity hosting the game; the bridge keeps a global reference to it.
    // `log` (optional) hears every Java exception.
    JniBridge(JavaVM* vm, jobject activity, Log* log = nullptr);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    // The hosting activity changed (Android recreates activities).
    void setActivity(jobject activity);

    std::string staticStringField(const std::string& cls, const std::string& field) override;
    AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) override;
    AndroidObject call(const AndroidObject& target, const std::string& method,
                       const std::vector<AndroidArg>& args) override;
    AndroidObject callStatic(const std::string& cls, const std::string& method,
                             const std::vector<AndroidArg>& args) override;
    AndroidObject currentActivity() override;

    // The Java object behind a handle made by a JniBridge (a global reference), or null.
    static jobject object(const AndroidObject& handle);
    // A handle that owns a new global reference to `local`; empty for null.
    AndroidObject wrap(JNIEnv* env, jobject local) const;

    const std::string& lastError() const { return lastError_; }
    std::uint64_t errors() const { return errors_; }

private:
    struct Reflection;
    enum class Kind { Method, StaticMethod, Constructor };

    JNIEnv* env() const;
    jclass findClass(JNIEnv* env, const std::string& cls);
    jobject resolve(JNIEnv* env, jclass cls, Kind kind, const std::string& name,
                    const std::vector<AndroidArg>& args);
    jobjectArray boxArgs(JNIEnv* env, const std::vector<AndroidArg>& args);
    AndroidObject invoke(JNIEnv* env, jclass cls, jobject target, Kind kind, const std::string& name,
                         const std::vector<AndroidArg>& args);
    bool failed(JNIEnv* env, const std::string& what);
    void fail(const std::string& message);

    JavaVM* vm_;
    Log* log_;
    jobject activity_ = nullptr;
    Reflection* r_ = nullptr;
    std::string lastError_;
    std::uint64_t errors_ = 0;
};

// UTF-8 to Java's UTF-16 and back; malformed input becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace nb::android
