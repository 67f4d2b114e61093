#pragma once
// What the Stats screen does (the figures themselves are play_stats.h's, laid out by the
// scene): the way back, a practice round from the empty state, and the export of the history
// as a CSV file through the host's exporter (the desktop writes it beside the progress file,
// the browser downloads it), whose answer opens a card that says where it went or why not.
#include <string>

#include "platform/scene_object.h"

namespace nb {

// An exporter's words in three: up to a path, the path, and what follows it ("Not saved:
// cannot create", "/home/ada/history.csv:", "No space left on device"); all in the first where
// there is no path.
struct ExportWords {
    std::string message, path, detail;
    friend bool operator==(const ExportWords&, const ExportWords&) = default;
};
ExportWords exportWords(const std::string& message);

class StatsMenu final : public Behaviour {
public:
    // Public fields, wired by the scene.
    GameObject* exportPanel = nullptr;
    Text* exportTitle = nullptr;    // "EXPORTED" or "NOT EXPORTED"
    Text* exportMessage = nullptr;  // the exporter's words, up to a path
    Text* exportPath = nullptr;     // the path, on a line of its own (empty when there is none)
    Text* exportDetail = nullptr;   // what the words say after the path ("No space left on device")
    GameObject* chart = nullptr;    // the pictures, whose cards say their words when pressed
    GameObject* times = nullptr;

    StatsMenu();
    std::string_view className() const override { return "StatsMenu"; }
    // The back key closes the export card, or goes back to the menu.
    void update() override;
    void onExport();
    void exportDone();
    void onBack();
    void onPractice();

private:
    // Says a picture's words (its AccessibleName) again: its card was pressed.
    void say(const GameObject* picture);
};

}  // namespace nb
