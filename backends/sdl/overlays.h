#pragma once
// What only the desktop backend draws over the game, in reference space: the store's notices
// (the share sheet and the focus ring are backends/common's). Plain draw-list commands and
// rectangles, no SDL, so tests can look at them directly.
#include <string>
#include <vector>

#include "backends/common/overlay.h"
#include "engine/draw_list.h"

namespace nb::sdl {

using backend::addCircle;
using backend::addRect;
using backend::addRing;
using backend::addText;
using backend::RefRect;

// The store's messages to the player, one at a time, on a card of their own over the game
// until dismissed: the game takes nothing meanwhile, and the backend holds its clock (a notice
// must not cost a question), so it may cover whatever it needs to.
class NoticeBanner {
public:
    void push(std::string text);
    bool visible() const { return !queue_.empty(); }
    const std::string& current() const { return queue_.front(); }
    std::size_t pending() const { return queue_.size(); }
    RefRect rect() const;       // the card
    RefRect closeRect() const;  // its OK button
    void dismiss();
    void append(DrawList& list) const;
    // Large text: its words half as large again, on a card as tall as they need.
    void setLargeText(bool large) { large_ = large; }

private:
    float scale() const { return large_ ? 1.5f : 1.0f; }
    std::vector<std::string> queue_;
    bool large_ = false;
};

}  // namespace nb::sdl
