/*
 * Takes a script from a file or standard input, parses it whole, runs it on a fresh headless game
 * and turns the result into an exit code. Because parsing finishes before the game is built, a
 * syntax error on the last line keeps even the first command from running. Usage mistakes and
 * unreadable input share the exit code of a script error.
 */
#include "app/sim/sim.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/sim/harness_game.h"
#include "app/sim/parser.h"
#include "app/sim/runner.h"
#include "app/sim/script_file.h"
#include "platform/text.h"

namespace nb::scenario {

int runScript(std::string_view script, std::string_view name, const SceneRegistry& scenes,
              std::ostream& out, std::ostream& err) {
    ParseResult parsed = parse(script);
    if (!parsed.ok()) {
        err << escapeControls(name) << ':' << parsed.error->line << ": " << parsed.error->message << '\n';
        return kExitScriptError;
    }
    HarnessGame game(scenes);
    Runner runner(game, out);
    const Outcome o = runner.run(parsed.commands);
    // Flushed before the failure message is written, so that on a shared terminal the script's
    // prints come out ahead of it.
    out.flush();
    if (o.code != kExitOk) err << escapeControls(name) << ':' << o.line << ": " << o.message << '\n';
    return o.code;
}

int simMain(int argc, char** argv, const SceneRegistry& scenes) {
    const char* usage =
        "usage: numblaze-sim SCRIPT   run a scenario script (- reads standard input)\n"
        "exit: 0 every expect held, 1 an expect failed, 2 a script error\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << usage;
        return kExitOk;
    }
    if (argc != 2) {
        std::cerr << usage;
        return kExitScriptError;
    }
    const std::string path = argv[1];
    // A file really named - can still be given as ./-.
    const bool fromStdin = path == "-";
    std::string text, error;
    if (!(fromStdin ? readScriptStream(stdin, text, error) : readScriptFile(path, text, error))) {
        if (fromStdin) std::cerr << "numblaze-sim: cannot read the script from standard input: " << error << '\n';
        else std::cerr << "numblaze-sim: cannot read script " << quoted(path) << ": " << error << '\n';
        return kExitScriptError;
    }
    const std::string name = fromStdin ? "<stdin>" : path;
    return runScript(text, name, scenes, std::cout, std::cerr);
}

}  // namespace nb::scenario
