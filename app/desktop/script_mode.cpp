#include "app/desktop/script_mode.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/desktop/desktop_game.h"

namespace nb::desktop {

int ScriptedStart::run() {
    const CommandLine& options = session_.options();
    const Settings& settings = session_.settings();
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "numblaze: cannot read the script %s\n", options.script->c_str());
        return kExitBadConfig;
    }
    std::stringstream text;
    text << in.rdbuf();
    const scenario::ParseResult parsed = scenario::parse(text.str());
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", options.script->c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return scenario::kExitScriptError;
    }
    HarnessOptions ho;
    ho.android = options.android;
    ho.config = settings.gameConfig();
    runner_ = std::make_unique<scenario::Runner>(session_.scenes(), std::cout, ho);
    if (options.seed) runner_->harness().random().seed(*options.seed);
    runner_->harness().engine().tweens().setInstant(settings.game.reducedMotion);
    const scenario::Outcome out = runner_->run(parsed.commands);
    std::cout.flush();
    if (out.code != scenario::kExitOk) {
        std::fprintf(stderr, "%s:%d: %s\n", options.script->c_str(), out.line, out.message.c_str());
        return out.code;
    }
    Harness& h = runner_->harness();
    if (h.engine().sceneName().empty()) {
        if (!h.engine().sceneExists(session_.startScene())) {
            std::fprintf(stderr, "numblaze: the script loaded no scene and there is no scene \"%s\"\n",
                         session_.startScene().c_str());
            return kExitBadConfig;
        }
        h.load(session_.startScene());
    }
    return kExitOk;
}

}  // namespace nb::desktop
