/*
 * Positions and labels both answers before activating the question, so they appear already in
 * place with this level's numbers.
 */
#include "game/levels/level_layout.h"

#include <fmt/compile.h>

namespace nb {

namespace {
void place(World& world, std::string_view name, const GameObject& slot, std::int32_t value) {
    // Both names must exist in the scene, because the result is dereferenced at once.
    GameObject& answer = *world.find(name);
    answer.setPosition(slot.position());
    if (auto* label = answer.getInChildren<Text>()) label->text = fmt::format(FMT_COMPILE("{}"), value);
}
}  // namespace

void LevelLayout::start() {
    place(ctx().world, "Right", *rightSlot, rightAnswer);
    place(ctx().world, "Wrong", *wrongSlot, wrongAnswer);
    question->setActive(true);
}

}  // namespace nb
