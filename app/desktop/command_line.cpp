/*
 * Turns the argument list into a CommandLine, or into one error message for the first thing wrong.
 * Each argument is split at its equals sign, checked for repetition and matched to a flag; two
 * lambdas then either fetch its value, from the same argument or the next, or set a switch. Rules
 * that join several flags are checked after the loop, when all of them are known. The help and
 * version texts are built here as well, but the caller prints them.
 */
#include "app/desktop/command_line.h"

#include <charconv>
#include <set>

#include <fmt/format.h>

#include "platform/text.h"

namespace nb::desktop {

namespace {

template <class T>
bool number(const std::string& s, T& out) {
    // The whole string must be the number: "12x" stops early and fails, as do an empty string, a
    // leading space or plus sign, and a value too big for T.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& o = r.options;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments with two dashes are split, at the first equals sign, so "--store=a=b"
        // gives the value "a=b". The value is copied out before the flag is cut short.
        if (flag.rfind("--", 0) == 0) {
            if (auto eq = flag.find('='); eq != std::string::npos) {
                inlineValue = flag.substr(eq + 1);
                flag.resize(eq);
            }
        }
        // Shown in messages as given, control characters escaped.
        const std::string shown = escapeControls(flag);
        // Both spellings of help count as one flag, so "-h --help" is a repetition. Names are
        // compared without values, which makes "--seed=1 --seed 2" one too.
        if (!seen.insert(flag == "-h" ? "--help" : flag).second) {
            r.error = shown + " is given twice";
            return r;
        }
        // On success the value is present and not empty; on failure r.error is set and the caller
        // returns. Taking the next argument moves i forward, so the loop does not read it again as
        // a flag.
        auto value = [&](std::optional<std::string>& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < args.size()) {
                // A flag where the value should be is a forgotten value, not a value.
                const std::string& next = args[i + 1];
                // A dash and a digit pass as a value, so "--seed -5" reaches the number check and
                // its clearer message. A lone "-" passes too.
                if (next.size() > 1 && next[0] == '-' && !(next[1] >= '0' && next[1] <= '9')) {
                    r.error = fmt::format("{} needs a value (found the flag {}; a value that starts with - goes as "
                                          "{}=VALUE)",
                                          shown, escapeControls(next), shown);
                    return false;
                }
                into = args[++i];
            } else {
                r.error = shown + " needs a value";
                return false;
            }
            // Catches "--scene=" as well as an empty argument from the shell.
            if (into->empty()) {
                r.error = shown + " needs a value";
                return false;
            }
            return true;
        };
        auto boolean = [&](bool& into) {
            // A switch refuses "--mute=false", which would otherwise turn the sound off against
            // its wording.
            if (inlineValue) {
                r.error = shown + " takes no value";
                return false;
            }
            into = true;
            return true;
        };
        bool fine = true;
        if (flag == "--settings") fine = value(o.settingsFile);
        else if (flag == "--store") fine = value(o.storePath);
        else if (flag == "--scene") fine = value(o.scene);
        else if (flag == "--screenshot") fine = value(o.screenshot);
        else if (flag == "--script") fine = value(o.script);
        else if (flag == "--frames" || flag == "--seed") {
            // Numbers are read as text first, so the messages can quote what was typed.
            std::optional<std::string> v;
            fine = value(v);
            if (fine && flag == "--frames") {
                int n = 0;
                // The parse comes first, so n is compared only when it holds a number: 100000 is
                // accepted, 100001 and 0 are not.
                if (!number(*v, n) || n < 1 || n > kMaxFrames) {
                    r.error = fmt::format("--frames needs a whole number from 1 to {} (found {})", kMaxFrames,
                                          quoted(*v));
                    return r;
                }
                o.frames = n;
            } else if (fine) {
                std::uint32_t n = 0;
                // The type sets the range: 4294967296 does not fit in 32 bits and "-1" is no
                // unsigned number, so both fail in number().
                if (!number(*v, n)) {
                    r.error = fmt::format("--seed needs a whole number from 0 to 4294967295 (found {})", quoted(*v));
                    return r;
                }
                o.seed = n;
            }
        }
        else if (flag == "--android") fine = boolean(o.android);
        else if (flag == "--mute") fine = boolean(o.mute);
        else if (flag == "--dump-layout") fine = boolean(o.dumpLayout);
        else if (flag == "--report-timing") fine = boolean(o.reportTiming);
        else if (flag == "--software") fine = boolean(o.software);
        else if (flag == "--verbose") fine = boolean(o.verbose);
        else if (flag == "--help" || flag == "-h") fine = boolean(o.help);
        else if (flag == "--version") fine = boolean(o.version);
        else {
            r.error = flag.rfind("-", 0) == 0 ? "unknown flag " + shown : "unexpected argument " + quoted(flag);
            return r;
        }
        if (!fine) return r;
    }
    // Help and version skip the rules below, so "--help --frames 5" shows the help. A bad flag has
    // already returned from the loop and wins over both.
    if (o.help || o.version) return r;
    // The script rule goes first, so with --script and --frames but no --screenshot one message
    // names the script.
    if (o.script && !o.screenshot) r.error = "--script needs --screenshot (the script runs headless)";
    else if (o.frames && !o.screenshot) r.error = "--frames needs --screenshot";
    return r;
}

std::string usage(const std::string& program) {
    // The text is a format string with two fields, the program name and the default frame count; a
    // literal brace added to it has to be doubled.
    return fmt::format(R"(Usage: {} [flags]

Numblaze: read the dice, tap the right number before the time bar runs out.

Flags (they override the settings file):
  --settings FILE    read the settings from FILE (default: $XDG_CONFIG_HOME/numblaze/settings.toml)
  --store PATH       keep progress in PATH (default: $XDG_DATA_HOME/numblaze/progress.sqlite3)
  --scene NAME       start in scene NAME instead of the main menu
  --mute             start with the sound off
  --android          behave as on Android: Escape is the back key
  --seed N           repeatable dice (the same questions on every run)
  --screenshot FILE  render without a window and save a PNG of the frame to FILE
  --frames N         with --screenshot: frames to run before saving (default {})
  --script FILE      with --screenshot: run a scenario script first and show its game
  --dump-layout      print the window position of every button as it changes
  --software         use the software renderer
  --verbose          print the game's debug log to standard error
  --help             show this text
  --version          show the version

Keys: Left/Right or 1/2 answer, Tab and the arrow keys move the focus ring,
Enter/Space press the focused button, M turns the sound on and off.
Exit status: 0 fine, 1 the game could not start, 2 bad flags or settings.
)",
                       program, kDefaultScreenshotFrames);
}

std::string versionLine() { return std::string("numblaze ") + NB_VERSION; }

}  // namespace nb::desktop
