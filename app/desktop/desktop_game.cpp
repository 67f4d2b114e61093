/*
 * Takes the program from its arguments to an exit code. The flags are parsed, help and version
 * answered, the settings loaded and overlaid with the flags, and the data directory checked;
 * play() then builds the session and runs it in a window or for a screenshot. A failing step
 * returns its code before later ones start.
 */
#include "app/desktop/desktop_game.h"

#include <cstdio>
#include <cstdlib>

#include "app/desktop/main_loop.h"
#include "app/desktop/options_file.h"
#include "app/desktop/screenshot_mode.h"
#include "app/desktop/session.h"
#include "app/desktop/start_failure.h"
#include "backends/sdl/data_dir.h"
#include "platform/text.h"

namespace nb::desktop {

int play(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes) {
    Session session(options, settings, scenes);
    // The session decides the start scene, so it exists before this check. A script run is exempt.
    if (!options.script && !scenes.find(session.startScene())) {
        std::string names;
        for (auto& n : scenes.names()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "numblaze: no scene named %s (scenes: %s)\n", quoted(session.startScene()).c_str(),
                     names.empty() ? "none" : names.c_str());
        // A scene named by flag is the user's mistake; otherwise the start itself failed.
        return options.scene ? kExitBadConfig : kExitFailed;
    }
    return options.screenshot ? runScreenshot(session) : runWindow(session);
}

int runGame(const std::string& program, const std::vector<std::string>& args,
            const SceneRegistry& scenes) {
    const CommandLineResult cl = parseCommandLine(args);
    if (!cl.ok()) {
        std::fprintf(stderr, "numblaze: %s (see %s --help)\n", cl.error.c_str(), escapeControls(program).c_str());
        return kExitBadConfig;
    }
    if (cl.options.help) {
        std::fputs(usage(program).c_str(), stdout);
        return kExitOk;
    }
    if (cl.options.version) {
        std::printf("%s\n", versionLine().c_str());
        return kExitOk;
    }
    std::string path;
    if (cl.options.settingsFile) {
        path = *cl.options.settingsFile;
    } else {
        path = defaultSettingsPath([](const char* n) -> const char* { return std::getenv(n); });
    }
    SettingsResult settings;
    // The second argument tells the loader whether the user named the file. With no path at all
    // the default settings stand.
    if (!path.empty()) settings = loadSettingsFile(path, cl.options.settingsFile.has_value());
    const bool inWindow = !cl.options.screenshot;
    if (!settings.ok()) {
        reportStartFailure(settings.error->text() +
                               "\nthe game does not start with settings it cannot read; fix the file or remove it "
                               "to use the defaults",
                           inWindow);
        return kExitBadConfig;
    }
    Settings s = settings.settings;
    // Applied after loading, so flags win. Without --mute the file's own choice stays.
    if (cl.options.storePath) s.store.path = *cl.options.storePath;
    if (cl.options.mute) s.game.mute = true;
    // Derived from the settings path in use, so --settings affects it too.
    s.optionsPath = optionsPathFor(path);
    if (const sdl::DataDir& data = sdl::dataDir(); data.path.empty()) {
        reportStartFailure(escapeControls(data.error) + "; reinstall the game", inWindow);
        return kExitFailed;
    }
    return play(cl.options, s, scenes);
}

}  // namespace nb::desktop
