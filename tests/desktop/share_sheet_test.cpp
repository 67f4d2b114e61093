// Sharing on the desktop: the menu's share button, through the real engine and the desktop
// Android bridge, opens the shared "Share Via" sheet; its copy button puts the invitation and
// the link on a clipboard that answers at once, as SDL's does. Also drawn by the desktop's
// painter, to check what the player sees.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

#include "backends/common/share_sheet.h"
#include "backends/sdl/png.h"
#include "backends/sdl/sdl_painter.h"
#include "backends/sdl/share_bridge.h"
#include "backends/sdl/ttf.h"
#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb::sdl {
namespace {

using backend::RefRect;
using backend::ShareSheet;

const std::string kInvitation =
    "Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n";
const std::string kLink = "https://play.google.com/store/apps/details?id=com.numblaze.game";

// The menu on the real engine, with the desktop bridge in place of a phone.
struct Rig {
    Rig() : sheet([this](const std::string& t) -> std::optional<bool> {
                if (!clipboardWorks) return false;
                clipboard = t;
                return true;
            }),
            bridge([this](const ShareRequest& r) {
                ++requests;
                sheet.open(r);
            }) {
        registerGameScenes(scenes);
        GameConfig config;
        config.adGameId = "3516519";
        config.storeLink = kLink;
        engine = std::make_unique<Engine>(EngineDeps{store, ads, bridge, random, log, audio}, scenes, config,
                                          PlatformInfo{});
        EXPECT_TRUE(engine->loadNow("MainMenu"));
        engine->frame(1.0 / 60);
    }
    void clickShare() {
        engine->click("OnAndroidTextSharingClick");
        engine->frame(1.0 / 60);
    }
    DrawList overlay() const {
        DrawList l;
        sheet.append(l);
        return l;
    }
    static bool hasText(const DrawList& l, const std::string& s) {
        return std::any_of(l.begin(), l.end(),
                           [&](const DrawCmd& c) { return c.kind == DrawCmd::Kind::Text && c.text == s; });
    }

    SceneRegistry scenes;
    MemoryStore store;
    EventLog events;
    RecordingAds ads{events};
    ScriptedRandom random;
    CapturedLog log;
    RecordingAudio audio{events};
    std::string clipboard;
    bool clipboardWorks = true;
    int requests = 0;
    ShareSheet sheet;
    DesktopAndroidBridge bridge;
    std::unique_ptr<Engine> engine;
};

TEST(ShareSheet, TheShareButtonOpensItWithTheRequestAsBuilt) {
    Rig r;
    ASSERT_TRUE(r.engine->find("OnAndroidTextSharingClick")) << "the menu has a share button";
    EXPECT_FALSE(r.sheet.isOpen());
    r.clickShare();
    ASSERT_TRUE(r.sheet.isOpen());
    const ShareRequest& q = r.sheet.request();
    EXPECT_EQ(q.chooserTitle, "Share Via");
    EXPECT_EQ(q.subject, kInvitation);
    EXPECT_EQ(q.title, "TITLE");
    EXPECT_EQ(q.text, kLink);
    EXPECT_TRUE(r.bridge.ignored().empty()) << r.bridge.ignored().front();

    const DrawList l = r.overlay();
    EXPECT_TRUE(Rig::hasText(l, "Share Via"));
    EXPECT_TRUE(Rig::hasText(l, "Copy invitation and link"));
    EXPECT_TRUE(Rig::hasText(l, "Close"));
    // The link whole, over the lines it is broken into (after its slashes and dots).
    std::string link;
    for (const DrawCmd& c : l)
        if (c.kind == DrawCmd::Kind::Text && std::string(kLink).find(c.text) != std::string::npos &&
            c.text.size() > 4)
            link += c.text;
    EXPECT_EQ(link, kLink);
    // It covers the whole stage, so the game behind it cannot be seen as live.
    EXPECT_EQ(l.front().w, kRefWidth);
    EXPECT_EQ(l.front().h, kRefHeight);
}

TEST(ShareSheet, CopyPutsTheInvitationThenTheLinkOnTheClipboard) {
    Rig r;
    r.clickShare();
    EXPECT_TRUE(r.sheet.statusText().empty());
    r.sheet.handlePointer(ShareSheet::kCopy.center());
    EXPECT_EQ(r.clipboard, kInvitation + kLink);
    EXPECT_EQ(r.sheet.status(), ShareSheet::Status::Copied) << "the clipboard answered at once";
    EXPECT_NE(r.sheet.statusText().find("Copied"), std::string::npos);
    EXPECT_TRUE(Rig::hasText(r.overlay(), std::string(r.sheet.statusText())));
    EXPECT_TRUE(r.sheet.isOpen()) << "copying leaves the sheet open until closed";
    r.sheet.handlePointer(ShareSheet::kClose.center());
    EXPECT_FALSE(r.sheet.isOpen());
    EXPECT_TRUE(r.overlay().empty());
}

TEST(ShareSheet, ATapBesideTheSheetClosesItAndATapOnItDoesNot) {
    Rig r;
    r.clickShare();
    const RefRect s = ShareSheet::kSheet;
    r.sheet.handlePointer({s.x + 30, s.y + 30});  // on the sheet, on no control
    EXPECT_TRUE(r.sheet.isOpen());
    EXPECT_TRUE(r.clipboard.empty());
    r.sheet.handlePointer({360, 200});  // above it, over the dimmed menu
    EXPECT_FALSE(r.sheet.isOpen());
}

TEST(ShareSheet, KeyboardPressesReachItsControls) {
    using Key = ShareSheet::Key;
    Rig r;
    r.clickShare();
    const std::size_t plain = r.overlay().size();
    EXPECT_EQ(r.sheet.focus(), ShareSheet::Control::Copy);
    r.sheet.handleKey(Key::Press);  // the first key shows the ring
    EXPECT_TRUE(r.clipboard.empty());
    EXPECT_GT(r.overlay().size(), plain) << "a focus ring is drawn";
    r.sheet.handleKey(Key::Press);
    EXPECT_EQ(r.clipboard, kInvitation + kLink);
    r.sheet.handleKey(Key::Move);
    EXPECT_EQ(r.sheet.focus(), ShareSheet::Control::Close);
    r.sheet.handleKey(Key::Press);
    EXPECT_FALSE(r.sheet.isOpen());
}

TEST(ShareSheet, AClipboardThatFailsIsSaidSo) {
    Rig r;
    r.clipboardWorks = false;
    r.clickShare();
    r.sheet.press(ShareSheet::Control::Copy);
    EXPECT_EQ(r.sheet.status(), ShareSheet::Status::Failed);
    EXPECT_NE(r.sheet.statusText().find("could not"), std::string::npos);
    EXPECT_TRUE(Rig::hasText(r.overlay(), std::string(r.sheet.statusText())));
    EXPECT_EQ(r.sheet.copies(), 0);
}

TEST(ShareSheet, EveryClickMakesItsOwnRequest) {
    Rig r;
    r.engine->click("OnAndroidTextSharingClick");
    r.engine->click("OnAndroidTextSharingClick");
    r.engine->frame(1.0 / 60);
    EXPECT_EQ(r.requests, 2);
    EXPECT_TRUE(r.sheet.isOpen());
}

// ---------------------------------------------------------------------------------------------

class Picture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(ttf::load(error)) << error;
    }
    static void TearDownTestSuite() { ttf::unload(); }

    // The list drawn at 450 x 800 by the backend's painter on a software surface.
    static Image8 draw(const DrawList& list) {
        Image8 img;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            SdlPainter p(r);
            p.setViewport(Viewport::fit(450, 800, 450, 800));
            p.clear(Color::rgb(0), Color::rgb(0x243b6b));
            paint(list, p);
            SDL_RenderFlush(r);
        }
        img.w = 450;
        img.h = 800;
        img.rgba.resize(450 * 800 * 4);
        for (int y = 0; y < 800; ++y)
            std::copy_n(static_cast<Uint8*>(s->pixels) + y * s->pitch, 450 * 4, &img.rgba[std::size_t(y) * 450 * 4]);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return img;
    }
    static int luma(const Image8& img, float refX, float refY) {
        const int x = int(refX * 0.625f), y = int(refY * 0.625f);
        const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.w + x) * 4];
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    }
};

TEST_F(Picture, TheSheetDimsTheMenuAndShowsItsControls) {
    Rig r;
    const Image8 menu = draw(r.engine->drawList());
    r.clickShare();
    DrawList list = r.engine->drawList();
    r.sheet.append(list);
    const Image8 shared = draw(list);
    // The title of the menu, above the sheet, is dimmed; the amber copy button is bright.
    EXPECT_LT(luma(shared, 360, 118), luma(menu, 360, 118) / 2 + 10);
    const RefRect copy = ShareSheet::kCopy;
    const std::uint8_t* amber =
        &shared.rgba[(std::size_t((copy.y + 12) * 0.625f) * 450 + std::size_t((copy.x + 40) * 0.625f)) * 4];
    EXPECT_GT(amber[0], 200);
    EXPECT_GT(amber[1], 140);
    EXPECT_LT(amber[2], 90);
    // The caption is drawn on the button: dark ink pixels inside it.
    int ink = 0;
    for (float x = copy.x; x < copy.x + copy.w; x += 2)
        ink += luma(shared, x, copy.y + copy.h / 2) < 80;
    EXPECT_GT(ink, 10);
    std::string error;
    const auto out = std::filesystem::temp_directory_path() / ("numblaze-share-sheet-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(writePng(out.string(), shared, error)) << error;
    Image8 back;
    ASSERT_TRUE(readPng(out.string(), back, error)) << error;
    EXPECT_EQ(back.rgba, shared.rgba);
    if (!HasFailure()) std::filesystem::remove(out);
}

}  // namespace
}  // namespace nb::sdl
