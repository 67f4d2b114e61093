/*
 * Makes EraseHistory callable by name and forwards it to the history's eraseAll.
 */
#include "game/play/history_eraser.h"

namespace nb {

HistoryEraser::HistoryEraser() { expose("EraseHistory", [this] { EraseHistory(); }); }

void HistoryEraser::EraseHistory() { ctx().history.eraseAll(); }

}  // namespace nb
