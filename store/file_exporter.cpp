/*
 * Writes a text to a named file in one folder and returns a result with a sentence for the player.
 * exportFile checks the folder and the name before it touches the disk, then fills a file under a
 * temporary name and swaps it in as its last step. A failure before that leaves an earlier export
 * untouched.
 */
#include "store/file_exporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace nb {

namespace {

// A plain file name: the game names its exports, but a name is never allowed to leave the folder.
bool plainName(std::string_view name) {
    // Without '/' the name cannot step into another folder; a NUL would end the path early once it
    // is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.size() < 256;
}

// Reads errno, so call it straight after the failing call, before close or unlink can overwrite
// it.
std::string why(const char* what, const std::string& path) { return std::string(what) + " " + path + ": " + std::strerror(errno); }

}  // namespace

std::string FileExporter::folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

ExportResult FileExporter::exportFile(std::string_view fileName, std::string_view, std::string_view content) {
    if (folder_.empty()) return {false, "Not saved: progress is kept in memory only, so there is no folder to save in."};
    if (!plainName(fileName)) return {false, "Not saved: \"" + std::string(fileName) + "\" is not a file name."};
    // The player is shown where it went: an absolute path, whatever the settings named.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(folder_, ec);
    const std::string path =
        ((ec ? std::filesystem::path(folder_) : folder).lexically_normal() / std::string(fileName)).string();
    // Lies in the target's own folder because rename cannot cross file systems; the process id
    // keeps two running copies from writing to the same temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, "Not saved: " + why("cannot create", temp)};
    std::string_view left = content;
    while (!left.empty()) {
        const ssize_t n = ::write(fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ExportResult r{false, "Not saved: " + why("cannot write", temp)};
            ::close(fd);
            ::unlink(temp.c_str());
            return r;
        }
        // write may take only a part: if 4096 of 10000 bytes went out, the next round offers the
        // remaining 5904.
        left.remove_prefix(std::size_t(n));
    }
    if (::fsync(fd) != 0) {
        ExportResult r{false, "Not saved: " + why("cannot sync", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return r;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ExportResult r{false, "Not saved: " + why("cannot rename it to", path)};
        ::unlink(temp.c_str());
        return r;
    }
    return {true, "Saved to " + path};
}

}  // namespace nb
