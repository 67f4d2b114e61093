#pragma once
// The desktop's Exporter: a file of the game's (the history's CSV) written beside the progress
// file, whole or not at all (a temporary file, synced, then renamed over the old one), and the
// path shown to the player.
#include <string>
#include <string_view>

#include "platform/history.h"

namespace nb {

class FileExporter final : public Exporter {
public:
    // Files go into `folder`; an empty folder means there is no progress file to put them beside.
    explicit FileExporter(std::string folder) : folder_(std::move(folder)) {}
    ExportResult exportFile(std::string_view fileName, std::string_view mimeType, std::string_view content) override;

    // The folder of a progress file's path ("." for a bare name).
    static std::string folderOf(std::string_view path);

private:
    std::string folder_;
};

}  // namespace nb
