// The desktop's export: the file lands whole beside the progress file, replaces an older one,
// leaves no temporary behind, and a name or a folder it cannot use is refused with a reason.
#include "store/file_exporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/store/store_test_util.h"

namespace {

// Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened reads as an empty
// string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FileExporter, WritesTheFileBesideTheProgressFileAndSaysWhere) {
    nbtest::TempDir dir;
    nb::FileExporter exporter(nb::FileExporter::folderOf(dir.file("progress.sqlite3")));
    const std::string path = dir.file("history.csv");
    nb::ExportResult r = exporter.exportFile("history.csv", "text/csv", "a,b\r\n1,2\r\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "Saved to " + path);
    EXPECT_EQ(slurp(path), "a,b\r\n1,2\r\n");
    // Shorter than the first export on purpose: writing 3 bytes over the old 10 without truncating
    // would leave the old tail behind.
    r = exporter.exportFile("history.csv", "text/csv", "new");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(slurp(path), "new");
    // The progress file is never created here, so the export must be the only entry; a temporary
    // left by either export would show up as a second one.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "history.csv");
    }
    EXPECT_EQ(files, 1);
}

TEST(FileExporter, RefusesWhatItCannotDoAndSaysWhy) {
    nbtest::TempDir dir;
    nb::FileExporter exporter(dir.path());
    for (const char* bad : {"", ".", "..", "../history.csv", "sub/history.csv"}) {
        const nb::ExportResult r = exporter.exportFile(bad, "text/csv", "x");
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_NE(r.message.find("is not a file name"), std::string::npos) << r.message;
    }
    // Where "../history.csv" would have landed had it been joined to the folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "history.csv"));

    const nb::ExportResult none = nb::FileExporter("").exportFile("history.csv", "text/csv", "x");
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.message.find("memory only"), std::string::npos) << none.message;

    // Mode 0500 still lets the folder be listed and entered but not written to, so creating a file
    // in it fails. The mode is put back so that the folder's contents can be removed again.
    if (::geteuid() != 0) {  // root writes anywhere
        ::chmod(dir.path().c_str(), 0500);
        const nb::ExportResult r = exporter.exportFile("history.csv", "text/csv", "x");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("cannot create"), std::string::npos) << r.message;
        ::chmod(dir.path().c_str(), 0700);
    }
}

TEST(FileExporter, ARelativeFolderIsShownAbsolute) {
    nbtest::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const nb::ExportResult r = nb::FileExporter(nb::FileExporter::folderOf("progress.sqlite3"))
                                   .exportFile("history.csv", "text/csv", "x");
    // The working directory belongs to the whole process, so it is restored before anything is
    // checked.
    std::filesystem::current_path(before);
    EXPECT_TRUE(r.ok) << r.message;
    // Canonical because the current directory is reported with symbolic links resolved, while the
    // temporary folder's own path may run through one.
    EXPECT_EQ(r.message, "Saved to " + std::filesystem::canonical(dir.path()).string() + "/history.csv");
}

TEST(FileExporter, FolderOfAPath) {
    EXPECT_EQ(nb::FileExporter::folderOf("/home/ada/.local/share/numblaze/progress.sqlite3"),
              "/home/ada/.local/share/numblaze");
    // A bare name has no slash to cut at and must give the current folder; for a file in the root,
    // cutting at the slash must not lose the slash itself.
    EXPECT_EQ(nb::FileExporter::folderOf("progress.sqlite3"), ".");
    EXPECT_EQ(nb::FileExporter::folderOf("/progress.sqlite3"), "/");
}

}  // namespace
