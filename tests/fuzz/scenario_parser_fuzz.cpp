// Fuzz target: the scenario script tokenizer and parser on arbitrary bytes.
// Besides not crashing, every input must keep the parser's own promises.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/sim/parser.h"
#include "app/sim/tokenizer.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "scenario parser broke a promise: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nb::scenario;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int lines = 1;
    for (char c : text) lines += c == '\n';

    const ParseResult r = parse(text);
    if (r.error) {
        check(r.error->line >= 1 && r.error->line <= lines, "error line within the script");
        check(!r.error->message.empty(), "an error says what is wrong");
        bool printable = true;
        for (char c : r.error->message) printable = printable && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
        check(printable, "an error shows the script's control characters escaped");
    }
    int last = 0;
    for (const Command& c : r.commands) {
        check(c.line > last && c.line <= lines, "commands in line order, within the script");
        last = c.line;
        // The written-back form of a command reads back as the same command.
        const ParseResult again = parse(c.source);
        check(again.ok() && again.commands.size() == 1, "a command's source parses alone");
        check(again.commands[0].source == c.source, "a command's source is stable");
        check(again.commands[0].action.index() == c.action.index(), "a command's kind is stable");
    }

    // Tokens written back with unparse() tokenize to the same tokens, line by line.
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const TokenizeResult t = tokenize(text.substr(pos, nl - pos));
        if (t.ok()) {
            std::string back;
            for (const Token& tok : t.tokens) back += unparse(tok) + ' ';
            const TokenizeResult u = tokenize(back);
            check(u.ok() && u.tokens == t.tokens, "unparse() round trip");
        } else {
            check(t.tokens.empty(), "a rejected line yields no tokens");
        }
        pos = nl + 1;
    }
    return 0;
}
