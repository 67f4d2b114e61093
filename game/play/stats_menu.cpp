#include "game/play/stats_menu.h"

#include "game/play/history_csv.h"
#include "game/state/modes.h"
#include "platform/required.h"

namespace nb {

StatsMenu::StatsMenu() {
    expose("onExport", [this] { onExport(); });
    expose("exportDone", [this] { exportDone(); });
    expose("onBack", [this] { onBack(); });
    expose("onPractice", [this] { onPractice(); });
}

void StatsMenu::onExport() {
    NB_REQUIRE(exportPanel && exportTitle && exportMessage && exportPath, "scene fault: the stats export card is not wired");
    const ExportResult r = ctx().exporter.exportFile(kHistoryFileName, kHistoryMimeType, historyCsv(ctx().history.records()));
    exportTitle->text = r.ok ? "EXPORTED" : "NOT EXPORTED";
    // A path has no spaces to wrap at: it gets a line of its own, which shrinks to fit.
    const std::size_t path = r.message.find(" /");
    exportMessage->text = path == std::string::npos ? r.message : r.message.substr(0, path);
    exportPath->text = path == std::string::npos ? "" : r.message.substr(path + 1);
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

void StatsMenu::onBack() { ctx().scenes.load(scene::MainMenu); }

void StatsMenu::onPractice() { ctx().scenes.load(scene::Practice); }

}  // namespace nb
