#pragma once
// What a screen reader, the browser's accessibility layer and the voice call an input. Most
// inputs need nothing: their caption says what they do. An input without a caption (a mode
// card, an icon, an answer card) or whose caption says less than the input does carries an
// AccessibleName.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene_object.h"

namespace nb {

class AccessibleName final : public Component {
public:
    std::string name;             // "Sum, best "
    const Text* value = nullptr;  // when set, its text as it stands follows the name ("12")
    std::unique_ptr<Component> clone() const override { return std::make_unique<AccessibleName>(*this); }
};

// A caption in capitals as a sentence ("GOT IT" -> "Got it"; "SOUND: ON" -> "Sound: on");
// text with small letters in it is left as it is.
std::string sentenceCase(std::string_view text);

// The input's name: its AccessibleName, else its caption (the first label on it or among its
// children) as a sentence, else its object name.
std::string accessibleName(const GameObject& o);

}  // namespace nb
