// The JNI Android bridge on a desktop JVM, in this process. Small Java stand-ins play
// "android.content.Intent" and the hosting activity and write down every call they get
// (tests/android/java); the share button then runs on the real engine through the bridge,
// and the test reads back, through plain JNI, what the Java side received.
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

#include "backends/android/jni_bridge.h"
#include "game/extras/socioshare.h"
#include "harness/harness.h"

// Under the sanitizers: the JVM handles SIGSEGV itself (implicit null checks, safepoint
// polls), and it keeps what it allocates until the process ends. Leaks of our own code are
// still reported.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace nb::android {
namespace {

// The lambda runs once per process, so every test shares the one JVM; HotSpot cannot create a
// second one, even after destroying the first. A failed creation is stored as null and not
// retried, which is why SetUp checks for it.
JavaVM* jvm() {
    static JavaVM* vm = [] {
        // JavaVMOption holds a bare pointer, so the string is static to keep its characters alive
        // after the lambda returns.
        static std::string classPath = std::string("-Djava.class.path=") + NB_JAVA_CLASSES;
        // -Xrs keeps the JVM from taking over signals such as SIGINT and SIGTERM from the test
        // process. -Xcheck:jni makes the JVM validate the JNI calls made here and in the bridge.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-XX:-UsePerfData"), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option this JVM does not know makes creation fail, instead of running the tests
        // silently without it.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        // The cast gives both returns the type JavaVM*, which the lambda needs to deduce a single
        // return type.
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return (JavaVM*)nullptr;
        return made;
    }();
    return vm;
}

// GetEnv answers for the calling thread only, and leaves null on a thread that is not attached.
// JNI_CreateJavaVM attaches the thread that first called jvm(), so these helpers belong on that
// thread.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    jvm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    return e;
}

// Plain JNI, independent of the bridge: the journal's lines since the last take.
std::vector<std::string> journal() {
    JNIEnv* e = env();
    // FindClass wants slashes in the class name, while the bridge's own calls below are given
    // dots.
    jclass cls = e->FindClass("jnitest/Journal");
    jmethodID take = e->GetStaticMethodID(cls, "take", "()[Ljava/lang/String;");
    auto lines = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, take));
    std::vector<std::string> out;
    // This check comes before `lines` is touched: after a throw the result is not usable, and most
    // JNI calls are not allowed while an exception is pending. ExceptionDescribe also clears it,
    // so TearDown does not report the same failure again.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        ADD_FAILURE() << "the journal could not be read";
        return out;
    }
    for (jsize i = 0; i < e->GetArrayLength(lines); ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(lines, i));
        const char* chars = e->GetStringUTFChars(s, nullptr);
        out.emplace_back(chars);  // the journal holds ASCII text only
        e->ReleaseStringUTFChars(s, chars);
        // No Java frame returns here to release local references, so each one would stay until the
        // thread detaches unless deleted by hand.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(lines);
    e->DeleteLocalRef(cls);
    return out;
}

// The JVM and its journal outlive each test, while the expected lines count from Intent#1 every
// time.
void resetJournal() {
    JNIEnv* e = env();
    jclass cls = e->FindClass("jnitest/Journal");
    e->CallStaticVoidMethod(cls, e->GetStaticMethodID(cls, "reset", "()V"));
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
}

// Returns a local reference, which the caller must delete.
jobject newActivity() {
    JNIEnv* e = env();
    jclass cls = e->FindClass("android/app/Activity");
    jobject a = e->NewObject(cls, e->GetMethodID(cls, "<init>", "()V"));
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
    return a;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must come first: env() calls through jvm() without a null check.
        ASSERT_NE(jvm(), nullptr) << "no JVM could be created";
        resetJournal();
        jobject activity = newActivity();
        bridge = std::make_unique<JniBridge>(jvm(), activity, &log);
        // The local reference goes as soon as the bridge is built, so the tests also show that the
        // bridge keeps a reference of its own.
        env()->DeleteLocalRef(activity);
    }
    void TearDown() override {
        // The bridge is destroyed before the check, so an exception raised by its clean-up would
        // be caught too.
        bridge.reset();
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
    }
    // Declared before the bridge, which is given its address: members are destroyed in reverse
    // order, so the log outlives the bridge.
    CapturedLog log;
    std::unique_ptr<JniBridge> bridge;
};

// The share button on the engine, with the JNI bridge as its Android.
struct ShareGame {
    explicit ShareGame(AndroidBridge& android)
        : engine(EngineDeps{store, ads, android, random, log, audio}, scenes(), config(), {}) {
        engine.loadNow("Share");
        engine.frame(1.0 / 60);
    }
    static const SceneRegistry& scenes() {
        static const SceneRegistry r = [] {
            SceneRegistry s;
            s.add("Share", [](SceneBuilder& b) {
                auto& share = b.object("socioshare").add<socioshare>();
                GameObject& button = b.object("OnAndroidTextSharingClick");
                bindClick(button.add<Button>(), share, "OnAndroidTextSharingClick");
            });
            return s;
        }();
        return r;
    }
    static GameConfig config() {
        GameConfig c;
        // share() expects this same link as the EXTRA_TEXT value; change both together.
        c.storeLink = "https://example.org/numblaze";
        return c;
    }
    MemoryStore store;
    EventLog events;
    RecordingAds ads{events};
    RecordingAudio audio{events};
    ScriptedRandom random;
    CapturedLog log;
    Engine engine;
};

// What the Java side receives for the n-th share since the journal was reset.
std::vector<std::string> share(int n) {
    // One share makes two intents, the send and then its chooser: share 1 gives Intent#1 and
    // Intent#2, share 2 gives Intent#3 and Intent#4.
    const std::string intent = "Intent#" + std::to_string(2 * n - 1);
    const std::string chooser = "Intent#" + std::to_string(2 * n);
    const std::string subject =
        "Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n";
    const std::string link = "https://example.org/numblaze";
    // The lines stand in call order. The last one prints the chooser with the send intent nested
    // inside, so it shows what both held when startActivity ran.
    return {
        "new " + intent,
        intent + ".setAction(android.intent.action.SEND)",
        intent + ".setType(text/plain)",
        intent + ".putExtra(String, String)(android.intent.extra.SUBJECT, " + subject + ")",
        intent + ".putExtra(String, String)(android.intent.extra.TITLE, TITLE)",
        intent + ".putExtra(String, String)(android.intent.extra.TEXT, " + link + ")",
        "Intent.createChooser(" + intent + ", Share Via) = " + chooser,
        "Activity.startActivity(" + chooser +
            "{action=android.intent.action.CHOOSER, android.intent.extra.INTENT=" + intent +
            "{action=android.intent.action.SEND, type=text/plain, android.intent.extra.SUBJECT=" +
            subject + ", android.intent.extra.TITLE=TITLE, android.intent.extra.TEXT=" + link +
            "}, android.intent.extra.TITLE=Share Via})",
    };
}

TEST_F(JniBridgeTest, TheShareButtonStartsAChooserOfThePlainTextSend) {
    ShareGame game(*bridge);
    game.engine.click("OnAndroidTextSharingClick");
    // A click is only queued; the handler runs in the next frame, so Java must have heard nothing
    // yet.
    EXPECT_TRUE(journal().empty());
    game.engine.frame(1.0 / 60);
    EXPECT_EQ(journal(), share(1));
    EXPECT_EQ(bridge->errors(), 0u) << bridge->lastError();
    // This is the fixture's log, written by the bridge. The engine in ShareGame has a separate
    // one.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniBridgeTest, TwoClicksStartTwoChoosersEachWithItsOwnIntent) {
    ShareGame game(*bridge);
    game.engine.click("OnAndroidTextSharingClick");
    game.engine.click("OnAndroidTextSharingClick");
    // Both queued clicks are served in this single frame, the first share completely before the
    // second.
    game.engine.frame(1.0 / 60);
    auto expected = share(1);
    for (auto& line : share(2)) expected.push_back(line);
    EXPECT_EQ(journal(), expected);
}

TEST_F(JniBridgeTest, StaticStringFieldsReadAndroidsValues) {
    for (auto [field, value] : {std::pair{"ACTION_SEND", "android.intent.action.SEND"},
                                std::pair{"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
                                std::pair{"EXTRA_TITLE", "android.intent.extra.TITLE"},
                                std::pair{"EXTRA_TEXT", "android.intent.extra.TEXT"}})
        EXPECT_EQ(bridge->staticStringField("android.content.Intent", field), value);
}

TEST_F(JniBridgeTest, TextCrossesBothWaysUnchanged) {
    // A line feed, a NUL, an accent, a character outside the BMP (a surrogate pair in Java).
    const std::string text = std::string("a\n\0b", 4) + "\xc3\xa9 \xf0\x9f\x8e\xb2";
    bridge->callStatic("jnitest.Echo", "remember", {text});
    // In order: a, line feed, NUL, b, then c3 a9 as U+00E9, a space, and f0 9f 8e b2 as U+1F3B2.
    // JNI's own "UTF" functions use a modified encoding in which NUL and characters beyond the BMP
    // look different, so standard UTF-8 needs converting. The explicit length 4 above keeps the
    // text from ending at its NUL.
    EXPECT_EQ(bridge->staticStringField("jnitest.Echo", "lastCodePoints"), "61 a 0 62 e9 20 1f3b2");
    EXPECT_EQ(bridge->staticStringField("jnitest.Echo", "last"), text);
    // Malformed UTF-8 arrives as replacement characters, not as a crash.
    bridge->callStatic("jnitest.Echo", "remember", {std::string("x\xff\xc3y\xed\xa0\x80")});
    // The stray ff and the c3 with no continuation byte give one fffd each, and y survives. The
    // three bytes ed a0 80 encode a lone surrogate, which UTF-8 forbids, and give a single fffd
    // together.
    EXPECT_EQ(bridge->staticStringField("jnitest.Echo", "lastCodePoints"), "78 fffd fffd 79 fffd");
    EXPECT_EQ(bridge->errors(), 0u) << bridge->lastError();
}

TEST_F(JniBridgeTest, OverloadsResolveAsAJavaCallWould) {
    AndroidObject intent = bridge->newObject("android.content.Intent", {});
    ASSERT_TRUE(intent);
    bridge->call(intent, "putExtra", {std::string("k"), std::string("v")});
    AndroidObject other = bridge->newObject("android.content.Intent", {});
    // An Intent is not a String, so only the Object overload fits.
    bridge->call(intent, "putExtra", {std::string("k"), other});
    bridge->call(intent, "putExtra", {std::string("k"), AndroidObject{}});
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "new Intent#1",
                             "Intent#1.putExtra(String, String)(k, v)",
                             "new Intent#2",
                             "Intent#1.putExtra(String, Object)(k, Intent#2)",
                             // null fits every reference overload; the narrowest is String.
                             "Intent#1.putExtra(String, String)(k, null)",
                         }));
    EXPECT_EQ(bridge->errors(), 0u) << bridge->lastError();
}

TEST_F(JniBridgeTest, FailuresReturnEmptyAndLeaveNoPendingException) {
    struct Case {
        std::function<bool(JniBridge&)> run;  // true when the result is empty
        const char* error;                    // a part of lastError()
    };
    const Case cases[] = {
        {[](JniBridge& b) { return !b.newObject("android.content.NoSuchThing", {}); },
         "android.content.NoSuchThing"},
        {[](JniBridge& b) { return b.staticStringField("android.content.Intent", "NO_FIELD").empty(); },
         "NO_FIELD"},
        {[](JniBridge& b) { return !b.callStatic("android.content.Intent", "noSuchMethod", {}); },
         "noSuchMethod"},
        {[](JniBridge& b) {
             // The method exists, but its first parameter is an Intent, so no overload takes two
             // strings.
             return !b.callStatic("android.content.Intent", "createChooser", {std::string("x"), std::string("y")});
         },
         "createChooser"},
        {[](JniBridge& b) { return !b.callStatic("jnitest.Echo", "fail", {std::string("boom")}); },
         "java.lang.IllegalStateException: boom"},
        {[](JniBridge& b) { return !b.call(AndroidObject{}, "setType", {std::string("x")}); },
         "empty handle"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, since all run on the same bridge: every failure must add
        // exactly one error, whatever failed before it.
        const auto before = bridge->errors();
        EXPECT_TRUE(c.run(*bridge)) << c.error;
        EXPECT_EQ(bridge->errors(), before + 1) << c.error;
        EXPECT_NE(bridge->lastError().find(c.error), std::string::npos) << bridge->lastError();
        EXPECT_FALSE(env()->ExceptionCheck()) << c.error;
    }
    // Each failure also writes one line to the log handed over in SetUp.
    EXPECT_EQ(log.lines().size(), std::size(cases));
    // And the bridge still works.
    EXPECT_EQ(bridge->staticStringField("android.content.Intent", "EXTRA_TEXT"), "android.intent.extra.TEXT");
}

TEST_F(JniBridgeTest, HandlesOwnTheirReferences) {
    JNIEnv* e = env();
    AndroidObject a = bridge->currentActivity();
    AndroidObject b = bridge->currentActivity();
    ASSERT_TRUE(a && b);
    // A global reference stays valid across threads and native calls until it is deleted
    // explicitly.
    EXPECT_EQ(e->GetObjectRefType(JniBridge::object(a)), JNIGlobalRefType);
    jclass activity = e->FindClass("android/app/Activity");
    EXPECT_TRUE(e->IsInstanceOf(JniBridge::object(a), activity));
    // Two references to one object may differ as pointers, so identity has to be asked of the JVM.
    EXPECT_TRUE(e->IsSameObject(JniBridge::object(a), JniBridge::object(b)));
    e->DeleteLocalRef(activity);
    // A handle outlives the bridge that made it.
    bridge.reset();
    // A deleted reference would no longer report the global type here. Both handles are released
    // at the end of this test, after the bridge is gone, so their release must not depend on it.
    EXPECT_EQ(e->GetObjectRefType(JniBridge::object(a)), JNIGlobalRefType);
}

}  // namespace
}  // namespace nb::android
