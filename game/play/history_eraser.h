#pragma once
// The level mode's RESET ALL erases every progress key; its card also offers to erase the play
// history with them. This is that choice: EraseHistory empties ctx().history, and the card's
// button then goes on to the reset itself. Without it (the card's default) the history stays.
#include "platform/scene_object.h"

namespace nb {

class HistoryEraser final : public Behaviour {
public:
    HistoryEraser();
    std::string_view className() const override { return "HistoryEraser"; }
    void EraseHistory();
};

}  // namespace nb
