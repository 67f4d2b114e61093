#pragma once
// Where a question's dice copies stand. Each copy's spot is drawn at random (those draws are
// part of the question and never change); a die drawn onto or against an earlier one would
// hide pips and make the question unanswerable, so it moves to the nearest spot inside the
// drawn range that clears every earlier die by a visible gap. No draws of its own: the same
// draws give the same picture.
#include <span>

#include "platform/types.h"

namespace nb {

// A die already on the table: its centre and its drawn width (it is square).
struct PlacedDie {
    Vec2 centre;
    float size = 0;
};

// The range a copy's centre may take, and the clear space kept between two dice.
struct DiceTable {
    Vec2 min, max;
    float gap = 0;
};

// The spot nearest to `drawn` (itself when it is free) inside the table's range where a die
// of width `size` keeps at least the gap from every die of `placed`, the boxes apart along
// at least one axis. Ties go to the first candidate in a fixed order, so the answer depends
// on the inputs alone. With no free spot at all (never for four dice on the game's tables)
// the drawn spot, clamped into the range, is kept.
Vec2 freeSpot(const DiceTable& table, Vec2 drawn, float size, std::span<const PlacedDie> placed);

// The clear space between two dice's boxes: along the axis on which they are furthest apart,
// negative when the boxes overlap on both axes.
float clearance(const PlacedDie& a, const PlacedDie& b);

}  // namespace nb
