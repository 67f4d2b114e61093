#pragma once
// What lies at a path, before the store goes near it: the store keeps progress only in a regular
// file (or makes one where nothing is), and never opens, renames or replaces anything else it
// finds there: a folder, a device, a named pipe that would block the first read, a socket.
#include <sys/types.h>

#include <string>

namespace nb::storefile {

struct FoundFile {
    enum class Kind {
        Missing,  // nothing there (a dangling link counts: `path` is where its target would be)
        Regular,  // a regular file, checked through a descriptor that could not block
        Other,    // something that is not a regular file; `what` says what
        Error,    // the path could not be looked at; `what` is the system's reason
    };
    Kind kind = Kind::Error;
    // The path with every symbolic link in its last part followed: where the bytes are, and
    // where the side files (-wal, -shm) and any moved-aside copy belong.
    std::string path;
    std::string what;  // "a named pipe (FIFO)", "a folder", ... or "Permission denied"
    dev_t device = 0;  // Regular only: which file it was, to see that it is still the same
    ino_t inode = 0;
};

// Follows symbolic links (up to 40) without opening anything but a regular file, and that one
// only with O_NONBLOCK, read-only, to confirm what lstat said.
FoundFile inspect(const std::string& path);

// True when `path` is (still) the regular file that `found` saw, itself and not through a link.
bool stillSame(const FoundFile& found);

}  // namespace nb::storefile
