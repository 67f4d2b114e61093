/*
 * Runs the Stats screen's buttons and back key. The constructor exposes the handlers by name.
 * onExport turns the history records into CSV, hands it to the exporter and opens the card with
 * its answer, which exportWords cuts into three labels. While that card is open, the back key
 * closes it instead of leaving the screen.
 */
#include "game/play/stats_menu.h"

#include "game/play/history_csv.h"
#include "game/state/modes.h"
#include "platform/accessible.h"
#include "platform/required.h"

namespace nb {

ExportWords exportWords(const std::string& message) {
    // The path begins at the first slash that follows a space and ends before the next space.
    // "Saved to /tmp/h.csv" has its cut at 8 and no later space, so it gives "Saved to",
    // "/tmp/h.csv" and an empty detail.
    const std::size_t start = message.find(" /");
    if (start == std::string::npos) return {message, "", ""};
    const std::size_t end = message.find(' ', start + 1);
    ExportWords w{message.substr(0, start), message.substr(start + 1, end == std::string::npos ? end : end - start - 1),
                  end == std::string::npos ? "" : message.substr(end + 1)};
    return w;
}

StatsMenu::StatsMenu() {
    expose("onExport", [this] { onExport(); });
    expose("exportDone", [this] { exportDone(); });
    expose("onBack", [this] { onBack(); });
    expose("onPractice", [this] { onPractice(); });
    expose("sayChart", [this] { say(chart); });
    expose("sayTimes", [this] { say(times); });
}

void StatsMenu::onExport() {
    // Checked before the export, so that a missing wire is reported before a file is written.
    NB_REQUIRE(exportPanel && exportTitle && exportMessage && exportPath && exportDetail,
               "scene fault: the stats export card is not wired");
    const ExportResult r = ctx().exporter.exportFile(kHistoryFileName, kHistoryMimeType, historyCsv(ctx().history.records()));
    exportTitle->text = r.ok ? "EXPORTED" : "NOT EXPORTED";
    // A path has no spaces to wrap at: it gets a line of its own, which shrinks to fit, and the
    // words after it a line below.
    const ExportWords w = exportWords(r.message);
    exportMessage->text = w.message;
    exportPath->text = w.path;
    exportDetail->text = w.detail;
    exportPanel->setActive(true);
}

void StatsMenu::update() {
    if (!ctx().input.backKeyDown()) return;
    if (exportPanel && exportPanel->activeSelf())
        exportDone();
    else
        onBack();
}

void StatsMenu::exportDone() {
    if (exportPanel) exportPanel->setActive(false);
}

void StatsMenu::say(const GameObject* picture) {
    // A picture that is unwired or has no AccessibleName stays silent.
    if (const AccessibleName* words = picture ? picture->get<AccessibleName>() : nullptr)
        ctx().announcer.announce(words->name);
}

void StatsMenu::onBack() { ctx().scenes.load(scene::MainMenu); }

void StatsMenu::onPractice() { ctx().scenes.load(scene::Practice); }

}  // namespace nb
