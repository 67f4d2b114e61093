/*
 * Finds out what a path leads to and remembers which file it was. inspect walks the links of the
 * path's last part one at a time with lstat, then opens a regular file and lets fstat on the
 * descriptor settle its kind and identity. stillSame later compares that device and inode pair
 * with what lies at the path, so a caller can check again just before it renames the file.
 */
#include "store/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace nb::storefile {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

const char* describe(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string folderOf(const std::string& p) {
    auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

FoundFile error(std::string path, int err) {
    FoundFile f;
    f.kind = FoundFile::Kind::Error;
    f.path = std::move(path);
    f.what = std::strerror(err);
    return f;
}

}  // namespace

FoundFile inspect(const std::string& path) {
    std::string p = path;
    // The bound is inclusive: 40 links take 40 rounds, and the 41st looks at what the last one
    // leads to.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            // Only ENOENT counts as nothing there; after any other failure the path may well hold
            // a file, so it must not be reported as free.
            if (errno != ENOENT) return error(p, errno);
            FoundFile f;
            f.kind = FoundFile::Kind::Missing;
            f.path = p;
            return f;
        }
        if (S_ISLNK(st.st_mode)) {
            // For a link, st_size is the length of its target, though some file systems report 0.
            // The spare byte reveals a cut-off: a 10-byte target gets an 11-byte buffer, and a
            // readlink that fills all 11 may have lost the end.
            std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
            const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
            if (n < 0) return error(p, errno);
            if (static_cast<std::size_t>(n) >= buf.size()) return error(p, ENAMETOOLONG);  // grew meanwhile
            std::string target(buf.data(), static_cast<std::size_t>(n));
            // A relative target counts from the link's own folder: /a/b/link pointing to ../c
            // becomes /a/b/../c.
            p = target.empty() || target[0] == '/' ? target : folderOf(p) + "/" + target;
            continue;
        }
        FoundFile f;
        f.path = p;
        if (!S_ISREG(st.st_mode)) {
            f.kind = FoundFile::Kind::Other;
            f.what = describe(st.st_mode);
            return f;
        }
        // lstat and the open below could see two different files if one was swapped in between;
        // the descriptor is the word that counts. O_NONBLOCK: a FIFO put there meanwhile must
        // not hold us up; O_NOFOLLOW: nor a link.
        f.kind = FoundFile::Kind::Regular;
        // Taken from lstat for now; these values stay when the open below is refused for lack of
        // permission.
        f.device = st.st_dev;
        f.inode = st.st_ino;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // No permission to read, say: still a regular file; SQLite gives the reason later.
            if (errno == EACCES || errno == EPERM) return f;
            if (errno == ELOOP || errno == ENXIO) {
                f.kind = FoundFile::Kind::Other;
                f.what = errno == ELOOP ? "a symbolic link that appeared while it was being checked" : "a socket";
                return f;
            }
            return error(p, errno);
        }
        struct stat fst;
        const int rc = ::fstat(fd, &fst);
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        if (rc != 0) return error(p, err);
        if (!S_ISREG(fst.st_mode)) {
            f.kind = FoundFile::Kind::Other;
            f.what = describe(fst.st_mode);
            return f;
        }
        f.device = fst.st_dev;
        f.inode = fst.st_ino;
        return f;
    }
    return error(path, ELOOP);
}

bool stillSame(const FoundFile& found) {
    if (found.kind != FoundFile::Kind::Regular) return false;
    struct stat st;
    return ::lstat(found.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == found.device &&
           st.st_ino == found.inode;
}

}  // namespace nb::storefile
