/*
 * Picks the words an input is called by, falling back from an explicit name to the caption and
 * then to the object name. Only the caption is recased and has its line breaks turned into spaces.
 */
#include "platform/accessible.h"

namespace nb {

std::string sentenceCase(std::string_view text) {
    bool lower = false;
    for (char c : text) lower = lower || (c >= 'a' && c <= 'z');
    std::string out(text);
    if (lower) return out;
    bool first = true;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            if (!first) c = char(c - 'A' + 'a');
            first = false;
        } else if (c >= '0' && c <= '9') {
            // A leading digit uses up the capital: "2X" becomes "2x".
            first = false;
        }
    }
    return out;
}

std::string accessibleName(const GameObject& o) {
    if (auto* a = o.get<AccessibleName>()) return a->value ? a->name + a->value->text : a->name;
    if (auto* t = o.getInChildren<Text>(); t && !t->text.empty()) {
        std::string s = sentenceCase(t->text);
        for (char& c : s)
            if (c == '\n') c = ' ';
        return s;
    }
    return o.name();
}

}  // namespace nb
