// The bridge that stands in for Android: the game's send intent becomes one share request,
// fields read Android's own values, and everything else is noted and ignored. Both settings
// the backends use: the desktop's (only through a chooser, the chooser keeps the intent as it
// was) and the browser's (a bare send intent shares too).
#include <gtest/gtest.h>

#include "backends/common/share_bridge.h"

namespace nb::backend {
namespace {

// With chooserCopiesIntent, what is put into the intent after createChooser does not reach the
// share.
constexpr ShareBridgeOptions kDesktop{.requireChooser = true, .chooserCopiesIntent = true};
// The defaults leave both settings off: a bare intent shares, and a chooser reads its intent only
// when it is started.
constexpr ShareBridgeOptions kBrowser{};
const char* const kIntent = "android.content.Intent";

TEST(ShareBridge, AnswersAndroidsOwnFieldValues) {
    ShareBridge b({});
    EXPECT_EQ(b.staticStringField(kIntent, "ACTION_SEND"), "android.intent.action.SEND");
    EXPECT_EQ(b.staticStringField(kIntent, "EXTRA_SUBJECT"), "android.intent.extra.SUBJECT");
    EXPECT_EQ(b.staticStringField(kIntent, "EXTRA_TITLE"), "android.intent.extra.TITLE");
    EXPECT_EQ(b.staticStringField(kIntent, "EXTRA_TEXT"), "android.intent.extra.TEXT");
    // Checked before the unknown fields are read, so the count of two below can only come from
    // those. An unknown field reads as an empty string and is noted.
    EXPECT_TRUE(b.ignored().empty());
    EXPECT_EQ(b.staticStringField(kIntent, "ACTION_VIEW"), "");
    EXPECT_EQ(b.staticStringField("android.os.Build", "MODEL"), "");
    EXPECT_EQ(b.ignored().size(), 2u);
}

// Each case builds the same intent, varying only action, type and whether the chooser or the bare
// intent is started. A share needs the send action and the plain text type in both settings.
TEST(ShareBridge, OnlyAPlainTextSendShares) {
    struct Case {
        const char* name;
        ShareBridgeOptions options;
        const char* action;
        const char* type;
        bool chooser;
        bool shown;
        const char* text;  // the link the share carries, when shown
    };
    const Case cases[] = {
        {"desktop: through a chooser", kDesktop, "android.intent.action.SEND", "text/plain", true, true,
         "https://x.org"},
        {"desktop: without a chooser", kDesktop, "android.intent.action.SEND", "text/plain", false, false, ""},
        {"desktop: a view intent", kDesktop, "android.intent.action.VIEW", "text/plain", true, false, ""},
        {"desktop: an image", kDesktop, "android.intent.action.SEND", "image/png", true, false, ""},
        // The browser's chooser sees the intent as it is when started.
        {"browser: through a chooser", kBrowser, "android.intent.action.SEND", "text/plain", true, true, "later"},
        {"browser: without a chooser", kBrowser, "android.intent.action.SEND", "text/plain", false, true, "later"},
        {"browser: a view intent", kBrowser, "android.intent.action.VIEW", "text/plain", false, false, ""},
        {"browser: an image", kBrowser, "android.intent.action.SEND", "image/png", true, false, ""},
        {"browser: no action", kBrowser, "", "", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ShareRequest> got;
        ShareBridge b([&](const ShareRequest& r) { got.push_back(r); }, c.options);
        AndroidObject intent = b.newObject(kIntent, {});
        ASSERT_TRUE(intent);
        // Setters hand the intent back, as Android's do.
        if (*c.action) {
            EXPECT_EQ(b.call(intent, "setAction", {std::string(c.action)}).handle, intent.handle);
        }
        // An empty string in the table means the setter is not called at all, so "no action"
        // starts an intent with neither action nor type.
        if (*c.type) b.call(intent, "setType", {std::string(c.type)});
        b.call(intent, "putExtra", {std::string("android.intent.extra.SUBJECT"), std::string("hello")});
        b.call(intent, "putExtra", {std::string("android.intent.extra.TEXT"), std::string("https://x.org")});
        // Made in every case, even where the bare intent is started, so creating a chooser must
        // not share anything by itself.
        AndroidObject chooser = b.callStatic(kIntent, "createChooser", {intent, std::string("Share Via")});
        ASSERT_TRUE(chooser);
        b.call(intent, "putExtra", {std::string("android.intent.extra.TEXT"), std::string("later")});
        // Everything up to here is supported, so the single note expected below for a refused
        // share comes from startActivity.
        EXPECT_TRUE(b.ignored().empty());
        b.call(b.currentActivity(), "startActivity", {c.chooser ? chooser : intent});
        // An assertion that stops the test, because got[0] is read next and would be out of range
        // without a share.
        ASSERT_EQ(got.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(got[0].subject, "hello");
            EXPECT_EQ(got[0].text, c.text);
            // The heading belongs to the chooser, so a bare intent carries none.
            EXPECT_EQ(got[0].chooserTitle, c.chooser ? "Share Via" : "");
        } else {
            EXPECT_EQ(b.ignored().size(), 1u);
        }
    }
}

// Each call fails for a different reason: an unknown class, method or object, or missing or wrong
// arguments. Refusal means an empty result and one note, and must never reach the share callback.
TEST(ShareBridge, CallsItCannotDoAreNotedAndIgnored) {
    for (const ShareBridgeOptions& options : {kDesktop, kBrowser}) {
        int shown = 0;
        std::vector<std::string> told;
        ShareBridge b([&](const ShareRequest&) { ++shown; }, options);
        b.onIgnored = [&](const std::string& what) { told.push_back(what); };
        // A valid intent, so that the calls on it below fail for their method or arguments and not
        // for their object.
        const AndroidObject intent = b.newObject(kIntent, {});
        EXPECT_FALSE(b.newObject("android.net.Uri", {}));
        // The class is known, but this constructor with an action is not supported.
        EXPECT_FALSE(b.newObject(kIntent, {std::string("android.intent.action.SEND")}));
        EXPECT_FALSE(b.call({}, "startActivity", {}));
        EXPECT_FALSE(b.callStatic("android.net.Uri", "parse", {std::string("https://x.org")}));
        EXPECT_FALSE(b.callStatic(kIntent, "createChooser", {std::string("no intent")}));
        EXPECT_FALSE(b.callStatic(kIntent, "createChooser", {intent}));  // no title
        EXPECT_FALSE(b.call(intent, "putExtra", {std::string("only a key")}));
        EXPECT_FALSE(b.call(intent, "addFlags", {std::string("1")}));
        // The method is supported, but there is no intent to start.
        b.call(b.currentActivity(), "startActivity", {});
        b.call(b.currentActivity(), "finish", {});
        EXPECT_EQ(shown, 0);
        // Two newObject calls, one call on an empty object, three static calls, two on the intent
        // and two on the activity make ten. The supported newObject and currentActivity add none.
        EXPECT_EQ(b.ignored().size(), 10u);
        // The callback gets the same descriptions in the same order as the stored list.
        EXPECT_EQ(told, b.ignored());
    }
}

TEST(ShareBridge, KeepsOnlyTheFirstIgnoredCallsButTellsOfAll) {
    ShareBridge b({});
    std::size_t told = 0;
    b.onIgnored = [&](const std::string&) { ++told; };
    // Goes ten past the limit: the list stops growing at kMaxIgnored, which bounds its memory,
    // while onIgnored still hears of the last ten.
    for (std::size_t i = 0; i < ShareBridge::kMaxIgnored + 10; ++i) b.callStatic("android.net.Uri", "parse", {});
    EXPECT_EQ(b.ignored().size(), ShareBridge::kMaxIgnored);
    EXPECT_EQ(told, ShareBridge::kMaxIgnored + 10);
}

// A line break is added only when both parts have words and the subject does not already end in
// white space. "Play this " therefore keeps its space and the link stays on that line, and an
// empty part adds no stray break.
TEST(ShareRequest, CombinedPutsTheLinkOnItsOwnLine) {
    struct Case {
        const char* subject;
        const char* text;
        const char* combined;
    };
    for (const Case& c : {Case{"Play this \n", "https://x.org", "Play this \nhttps://x.org"},
                          Case{"Play this", "https://x.org", "Play this\nhttps://x.org"},
                          Case{"Play this ", "https://x.org", "Play this https://x.org"},
                          Case{"", "https://x.org", "https://x.org"}, Case{"Play this", "", "Play this"}}) {
        ShareRequest r;
        r.subject = c.subject;
        r.text = c.text;
        EXPECT_EQ(r.combined(), c.combined) << c.subject;
    }
}

}  // namespace
}  // namespace nb::backend
