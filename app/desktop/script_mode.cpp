/*
 * Runs a scenario script against the session's own engine and leaves the game in a state that can
 * be drawn. The constructor gives the session an in-memory store and then an engine using this
 * object's random and log. run() reads and parses the script, hands the commands to a Runner that
 * calls back through the ScriptedGame overrides, and loads a start scene if none is up. It returns
 * an exit code, with failures explained on standard error.
 */
#include "app/desktop/script_mode.h"

#include <cstdio>
#include <iostream>

#include "app/desktop/desktop_game.h"
#include "app/sim/parser.h"
#include "app/sim/runner.h"
#include "app/sim/script_file.h"
#include "platform/text.h"
#include "store/memory_store.h"

namespace nb::desktop {

ScriptedStart::ScriptedStart(Session& session, int outputW, int outputH)
    : session_(session), log_(session.options().verbose, true) {
    if (session.options().seed) random_.seed(*session.options().seed);
    // The store goes in first because makeEngine dereferences the session's store.
    session.useStore(std::make_unique<MemoryStore>());
    session.makeEngine(outputW, outputH, random_, log_);
}

void ScriptedStart::setDate(const LocalDate& date) {
    // Pinned at noon of the given day; this clock replaces the session's own in the engine.
    clock_.set({date, 12, 0, 0});
    session_.engine().useClock(clock_);
}

void ScriptedStart::load(std::string_view scene) {
    if (!loaded_) {
        // The first load is made at once, later ones go through the engine's ordinary load.
        session_.engine().loadNow(scene);
        loaded_ = true;
    } else {
        session_.engine().load(scene);
    }
}

int ScriptedStart::run() {
    const std::string& path = *session_.options().script;
    // Escaped for messages only; the file is opened by the raw path.
    const std::string shown = escapeControls(path);
    std::string text, error;
    if (!scenario::readScriptFile(path, text, error)) {
        std::fprintf(stderr, "numblaze: cannot read the script %s: %s\n", shown.c_str(), error.c_str());
        return kExitBadConfig;
    }
    const scenario::ParseResult parsed = scenario::parse(text);
    // A syntax error ends the run before any command has executed.
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", shown.c_str(), parsed.error->line, parsed.error->message.c_str());
        return scenario::kExitScriptError;
    }
    scenario::Runner runner(*this, std::cout);
    const scenario::Outcome out = runner.run(parsed.commands);
    std::cout.flush();
    if (out.code != scenario::kExitOk) {
        std::fprintf(stderr, "%s:%d: %s\n", shown.c_str(), out.line, out.message.c_str());
        return out.code;
    }
    if (engine().sceneName().empty()) {
        const std::string start = session_.startScene();
        if (!engine().sceneExists(start)) {
            std::fprintf(stderr, "numblaze: the script loaded no scene and there is no scene %s\n",
                         quoted(start).c_str());
            return kExitBadConfig;
        }
        load(start);
    }
    return kExitOk;
}

}  // namespace nb::desktop
