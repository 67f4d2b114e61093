#include "backends/sdl/fonts.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/sdl/data_dir.h"

namespace nb::sdl {

FontData mapFontFile(const std::string& path) {
    FontData f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        f.error = path + ": " + std::strerror(errno);
        return f;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        f.error = path + ": " + (st.st_size <= 0 ? "empty or not a file" : std::strerror(errno));
        ::close(fd);
        return f;
    }
    // Mapped, not read: only the pages FreeType touches take memory, as when it was built in.
    void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) {
        f.error = path + ": " + std::strerror(errno);
        return f;
    }
    f.data = static_cast<const unsigned char*>(p);
    f.size = std::size_t(st.st_size);
    return f;
}

namespace {

FontData shipped(const char* name) {
    if (dataDir().path.empty()) return {nullptr, 0, dataDir().error};
    return mapFontFile(dataFile(name));
}

}  // namespace

// Kept for the life of the process: every text size opens the same mapping.
const FontData& fontRegular() {
    static const FontData f = shipped("fonts/DejaVuSans.ttf");
    return f;
}
const FontData& fontBold() {
    static const FontData f = shipped("fonts/DejaVuSans-Bold.ttf");
    return f;
}

}  // namespace nb::sdl
