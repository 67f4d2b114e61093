#include "app/desktop/session.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <random>

#include "app/desktop/options_file.h"
#include "app/desktop/store_opening.h"
#include "platform/accessible.h"
#include "platform/text.h"
#include "scenes/registry.h"
#include "store/file_exporter.h"

namespace nb::desktop {

namespace {

// SDL's clipboard answers at once.
std::optional<bool> setClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

SimulatedAdOptions adOptions(const Settings& s) {
    SimulatedAdOptions o;
    o.testMode = s.ads.testMode;
    return o;
}

}  // namespace

Session::Session(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes)
    : options_(options),
      settings_(settings),
      scenes_(scenes),
      random_(options.seed ? *options.seed : std::random_device{}()),
      log_(options.verbose),
      overlays_(setClipboard),
      android_([this](const sdl::ShareRequest& r) { overlays_.sheet.open(r, overlays_.keys.keyboardInUse()); }),
      ads_(adOptions(settings)) {
    defaults_ = settings.playerOptions();
    if (options.mute) defaults_.sound = false;
    OptionsRead saved = readOptionsFile(settings.optionsPath, defaults_);
    start_ = saved.options;
    // --mute is for this run, whatever the screen chose before.
    if (options.mute) start_.sound = false;
    if (!saved.problem.empty()) tellStore("options: " + saved.problem + "; the rest of the options apply");
    audio_.setMuted(!start_.sound);
}

std::string Session::startScene() const { return options_.scene ? *options_.scene : std::string(kFirstScene); }

void Session::openStore() {
    stores_ = openProgressStore(settings_, [this](const std::string& t) { tellStore(t); });
    // Exports (the history's CSV) go beside the progress file.
    exporter_ = std::make_unique<FileExporter>(stores_.path.empty() ? "" : FileExporter::folderOf(stores_.path));
}

void Session::openStoreCopy() {
    stores_ = copyProgressStore(settings_, [this](const std::string& t) { tellStore(t); });
    exporter_.reset();  // a run that changes nothing on disk writes no file either
}

void Session::tellStore(const std::string& text) {
    // Notices name paths, which come from outside.
    const std::string shown = escapeControls(text);
    std::fprintf(stderr, "numblaze: %s\n", shown.c_str());
    overlays_.banner.push(shown);
}

Engine& Session::makeEngine(int outputW, int outputH, Random& random, Log& log) {
    PlatformInfo info;
    info.android = options_.android;
    info.screenWidth = outputW;
    info.screenHeight = outputH;
    engine_ = std::make_unique<Engine>(EngineDeps{*stores_.prefs, ads_, android_, random, log, audio_}, scenes_,
                                       settings_.gameConfig(), info);
    engine_->playerOptions().set(start_);
    announcer_ = std::make_unique<sdl::VoiceAnnouncer>(voice_, engine_->playerOptions());
    engine_->setAnnouncer(announcer_.get());
    engine_->useClock(clock_);
    if (stores_.history) engine_->useHistory(*stores_.history);
    if (exporter_) engine_->useExporter(*exporter_);
    return *engine_;
}

void Session::keepOptions() {
    engine_->playerOptions().onChange = [this](const PlayerOptions& o) {
        if (const std::string err = writeOptionsFile(settings_.optionsPath, o, defaults_); !err.empty())
            tellStore("options not kept: " + err);
    };
}

bool Session::pointerDown(int pointer, Vec2 p, const sdl::Viewport& viewport) {
    if (held_) return false;  // one pointer at a time
    Overlays& o = overlays_;
    o.keys.hide();
    held_ = pointer;
    heldByOverlay_ = true;
    if (o.sheet.handlePointer(p)) return true;
    if (o.banner.visible()) {
        // The notice is the only thing to answer: its card dismisses it, the rest takes nothing.
        if (o.banner.rect().contains(p)) o.banner.dismiss();
        return true;
    }
    if (ads_.handlePointer(p)) return true;
    heldByOverlay_ = false;
    if (!viewport.contains(p)) return false;  // on the bars: a press on nothing
    engine_->pointerDown(pointer, p);
    return true;
}

bool Session::pointerMove(int pointer, Vec2 p) {
    if (held_) {
        if (*held_ != pointer || heldByOverlay_) return false;
        engine_->pointerMove(pointer, p);
        return true;
    }
    // The mouse hovering: a frame only when what lies under it changes.
    if (engine_->hitTest(p) == engine_->hoveredObject()) return false;
    engine_->pointerMove(pointer, p);
    return true;
}

bool Session::pointerUp(int pointer, Vec2 p) {
    if (!held_ || *held_ != pointer) return false;
    const bool mine = !heldByOverlay_;
    held_.reset();
    heldByOverlay_ = false;
    if (mine) engine_->pointerUp(pointer, p);
    return mine;
}

bool Session::pointerLeave(int pointer) {
    if (!engine_->hoveredObject()) return false;
    engine_->pointerLeave(pointer);
    return true;
}

bool Session::pointerCancel() {
    if (!held_) return false;
    if (!heldByOverlay_) engine_->pointerCancel(*held_);
    held_.reset();
    heldByOverlay_ = false;
    return true;
}

void Session::setAway(bool away) {
    if (away == away_) return;
    away_ = away;
    backFromAway_ = !away;
    engine_->setPaused(away);
}

void Session::toggleMute() {
    // The player's sound option: the pause card and the Options screen show the same switch.
    if (engine_) {
        PlayerOptions o = engine_->playerOptions().get();
        o.sound = !o.sound;
        engine_->playerOptions().set(o);
    } else {
        audio_.setMuted(!audio_.muted());
    }
    if (!audio_.muted()) audio_.play(std::string("tap"));
}

void Session::afterFrame(Engine& engine) {
    overlays_.keys.refresh(engine);
    // The overlays look as the player chose, like the game under them.
    const backend::OverlayLook look = backend::overlayLook(engine.playerOptions().get());
    overlays_.sheet.setLook(look);
    overlays_.banner.setLargeText(look.largeText);
    ads_.setLook(look.highContrast, look.largeText);
    if (&engine == engine_.get() && announcer_) narrator_.after(overlays_.sheet, ads_, *announcer_);
}

void Session::compose(Engine& engine, DrawList& out) const {
    const Overlays& o = overlays_;
    out = engine.drawList();
    if (&engine == engine_.get()) ads_.appendOverlay(out);
    // The notice and the focus ring in the player's theme (the ads and the sheet theme their own).
    const std::size_t first = out.size();
    o.banner.append(out);
    if (!o.banner.visible()) o.keys.appendRing(engine, out, ads_.blocksInput());
    backend::themeFrom(out, first, backend::overlayLook(engine.playerOptions().get()));
    o.sheet.append(out);
}

}  // namespace nb::desktop
