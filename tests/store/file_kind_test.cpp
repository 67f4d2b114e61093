// What lies at the progress path: anything that is not a regular file (a named pipe, a folder,
// a socket, a device node, or one of those as a side file) is refused by name and left exactly
// as it is, and the game plays from memory; symbolic links are followed, a dangling one to
// create its target. As root, and again as the unprivileged user nobody (who can rename what a
// folder of its own holds, but not make device nodes).
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/file_kind.h"
#include "store/sqlite_store.h"
#include "tests/store/store_test_util.h"

namespace {

using nb::SqliteStore;
using nb::StoreNotice;
using nbtest::fileExists;
using nbtest::TempDir;
using Values = std::map<std::string, std::int32_t, std::less<>>;

std::string inQuotes(const std::string& p) { return "\"" + p + "\""; }

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct Node {
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const Node& o) const { return type == o.type && inode == o.inode; }
};
Node nodeAt(const std::string& p) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_ino};
}

bool makeSocket(const std::string& p) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (p.size() >= sizeof addr.sun_path) return false;
    std::strcpy(addr.sun_path, p.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    return ok;
}

void makeStoreWith(const std::string& path, const Values& values) {
    SqliteStore store(path);
    for (const auto& [k, v] : values) store.setInt(k, v);
}

// Runs `body` in a child process that is user nobody from its first line on; failures inside
// are reported by the child, and its exit status says whether there were any.
void asNobody(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        body();
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed as nobody (above)";
}

// The body as this user, and as nobody too when this user is root.
void asEveryUser(TempDir& dir, const std::function<void(const char* who)>& body) {
    body(::geteuid() == 0 ? "root" : "this user");
    if (::geteuid() != 0) return;
    ::chmod(dir.path().c_str(), 0777);
    asNobody([&] { body("nobody"); });
}

// ---------------------------------------------------------------------------------------------

struct OddFile {
    const char* name;
    const char* says;    // the kind, as the notice names it
    const char* suffix;  // which path is odd: the store's own ("") or a side file ("-wal", ...)
    // Makes the odd thing at `path` + suffix; false when it cannot be made here.
    std::function<bool(const std::string& path)> make;
};
void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

const OddFile kOddFiles[] = {
    {"NamedPipe", "named pipe", "", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
    {"Folder", "folder", "", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; }},
    {"Socket", "socket", "", makeSocket},
    {"DeviceNode", "character device", "",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
    {"LinkToADevice", "character device", "", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
    {"LinkToAPipe", "named pipe", "",
     [](const std::string& p) {
         return ::mkfifo((p + ".pipe").c_str(), 0666) == 0 && ::symlink((p + ".pipe").c_str(), p.c_str()) == 0;
     }},
    {"PipeAsTheLog", "named pipe", "-wal",
     [](const std::string& p) {
         makeStoreWith(p, {{"Score", 4}});
         return ::mkfifo((p + "-wal").c_str(), 0666) == 0;
     }},
    {"PipeAsTheSharedMemory", "named pipe", "-shm",
     [](const std::string& p) {
         makeStoreWith(p, {{"Score", 4}});
         return ::mkfifo((p + "-shm").c_str(), 0666) == 0;
     }},
    {"FolderAsTheJournal", "folder", "-journal", [](const std::string& p) {
         return ::mkdir((p + "-journal").c_str(), 0777) == 0;
     }},
};

class NotARegularFile : public testing::TestWithParam<OddFile> {};

TEST_P(NotARegularFile, IsRefusedByNameAndLeftAlone) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    const std::string odd = path + GetParam().suffix;
    if (!GetParam().make(path)) GTEST_SKIP() << "cannot make " << GetParam().name << " here: " << std::strerror(errno);
    const auto listed = sorted(nbtest::listDir(dir.path()));
    std::map<std::string, Node> before;
    for (const auto& n : listed) before[n] = nodeAt(dir.file(n));

    asEveryUser(dir, [&](const char* who) {
        SCOPED_TRACE(who);
        std::vector<StoreNotice> heard;
        nb::SqliteStoreOptions options;
        options.onNotice = [&](const StoreNotice& n) { heard.push_back(n); };
        SqliteStore store(path, options);  // a pipe read here would never return
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].kind, StoreNotice::Kind::NotSaving);
        EXPECT_NE(heard[0].text.find(inQuotes(path)), std::string::npos) << heard[0].text;
        EXPECT_NE(heard[0].text.find(GetParam().says), std::string::npos) << heard[0].text;
        EXPECT_NE(heard[0].text.find("not a regular file"), std::string::npos) << heard[0].text;
        if (odd != path) {
            EXPECT_NE(heard[0].text.find(inQuotes(odd)), std::string::npos) << heard[0].text;
        }
        EXPECT_FALSE(store.saving());
        store.setInt("Score", 9);
        EXPECT_EQ(store.getInt("Score"), 9) << "the game plays from memory";
        EXPECT_EQ(heard.size(), 1u);
    });

    // Nothing renamed, replaced or added: the same names, each the same node.
    EXPECT_EQ(sorted(nbtest::listDir(dir.path())), listed);
    for (const auto& [name, node] : before) EXPECT_EQ(nodeAt(dir.file(name)), node) << name;
}

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, testing::ValuesIn(kOddFiles),
                         [](const testing::TestParamInfo<OddFile>& info) { return std::string(info.param.name); });

// The read-only look (numblaze-store get/list) refuses the same things, the same way.
TEST(NotARegularFile, IsNotOpenedForLookingEither) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    nb::SqliteStoreOptions options;
    options.readOnly = true;
    SqliteStore store(path, options);
    ASSERT_EQ(store.notices().size(), 1u);
    EXPECT_EQ(store.notices()[0].kind, StoreNotice::Kind::Unreadable);
    EXPECT_NE(store.notices()[0].text.find("named pipe"), std::string::npos) << store.notices()[0].text;
    EXPECT_EQ(nodeAt(path).type, S_IFIFO);
}

// ---------------------------------------------------------------------------------------------
// Symbolic links.

TEST(SymbolicLink, DanglingOneIsFollowedToCreateItsTarget) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0777), 0);
    ::chmod(dir.file("real").c_str(), 0777);
    const std::string link = dir.file("progress.sqlite3");
    const std::string target = dir.file("real/kept.sqlite3");
    ASSERT_EQ(::symlink("real/kept.sqlite3", link.c_str()), 0);  // relative to the link's folder
    asEveryUser(dir, [&](const char* who) {
        SCOPED_TRACE(who);
        {
            SqliteStore store(link);
            EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;
            EXPECT_TRUE(store.saving());
            store.setInt("Score", 3);
            EXPECT_EQ(nodeAt(link).type, S_IFLNK) << "the link stays a link";
            EXPECT_EQ(nodeAt(target).type, S_IFREG);
            EXPECT_TRUE(fileExists(target + "-wal")) << "the log lies beside the file it belongs to";
            EXPECT_FALSE(fileExists(link + "-wal"));
        }
        {
            SqliteStore reopened(link);
            EXPECT_TRUE(reopened.notices().empty());
            EXPECT_EQ(reopened.getInt("Score"), 3);
        }
        ::unlink(target.c_str());  // dangling again for the next user
    });
    EXPECT_EQ(sorted(nbtest::listDir(dir.path())), (std::vector<std::string>{"progress.sqlite3", "real"}));
}

TEST(SymbolicLink, IntoAMissingFolderPlaysFromMemory) {
    TempDir dir;
    const std::string link = dir.file("progress.sqlite3");
    ASSERT_EQ(::symlink("gone/kept.sqlite3", link.c_str()), 0);
    SqliteStore store(link);
    ASSERT_EQ(store.notices().size(), 1u);
    EXPECT_EQ(store.notices()[0].kind, StoreNotice::Kind::NotSaving);
    EXPECT_NE(store.notices()[0].text.find(inQuotes(link)), std::string::npos) << store.notices()[0].text;
    EXPECT_EQ(sorted(nbtest::listDir(dir.path())), std::vector<std::string>{"progress.sqlite3"});
}

TEST(SymbolicLink, ADamagedTargetIsMovedAsideBesideItAndTheLinkKept) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0777), 0);
    const std::string link = dir.file("progress.sqlite3");
    const std::string target = dir.file("real/kept.sqlite3");
    nbtest::writeBytes(target, "not a store");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    {
        SqliteStore store(link);
        ASSERT_EQ(store.notices().size(), 1u);
        const StoreNotice& n = store.notices()[0];
        EXPECT_EQ(n.kind, StoreNotice::Kind::MovedAside);
        EXPECT_EQ(n.movedTo.compare(0, target.size() + 9, target + ".damaged-"), 0) << n.movedTo;
        EXPECT_EQ(nbtest::readBytes(n.movedTo), "not a store");
        EXPECT_EQ(nodeAt(link).type, S_IFLNK);
        store.setInt("Score", 1);
    }
    SqliteStore reopened(target);
    EXPECT_EQ(reopened.values(), (Values{{"Score", 1}}));
}

TEST(SymbolicLink, ToAGoodStoreIsUsedThroughTheLink) {
    TempDir dir;
    const std::string target = dir.file("kept.sqlite3");
    makeStoreWith(target, {{"highscore", 12}});
    const std::string link = dir.file("progress.sqlite3");
    ASSERT_EQ(::symlink("kept.sqlite3", link.c_str()), 0);
    SqliteStore store(link);
    EXPECT_TRUE(store.notices().empty());
    EXPECT_EQ(store.getInt("highscore"), 12);
}

// ---------------------------------------------------------------------------------------------
// The look itself.

TEST(Inspect, FollowsLinksAndNamesWhatItFinds) {
    TempDir dir;
    using Kind = nb::storefile::FoundFile::Kind;
    nbtest::writeBytes(dir.file("file"), "x");
    ASSERT_EQ(::symlink("file", dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("link", dir.file("link2").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.file("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0666), 0);

    auto f = nb::storefile::inspect(dir.file("link2"));
    EXPECT_EQ(f.kind, Kind::Regular);
    EXPECT_EQ(f.path, dir.path() + "/file");
    EXPECT_TRUE(nb::storefile::stillSame(f));

    f = nb::storefile::inspect(dir.file("dangling"));
    EXPECT_EQ(f.kind, Kind::Missing);
    EXPECT_EQ(f.path, dir.path() + "/nowhere");

    f = nb::storefile::inspect(dir.file("pipe"));
    EXPECT_EQ(f.kind, Kind::Other);
    EXPECT_EQ(f.what, "a named pipe (FIFO)");

    f = nb::storefile::inspect(dir.file("loop"));
    EXPECT_EQ(f.kind, Kind::Error);

    // A file swapped for another after the look is no longer the one looked at.
    f = nb::storefile::inspect(dir.file("file"));
    // Moved aside, not unlinked: its inode stays taken, so the new file cannot reuse it (a
    // freed inode can come straight back, more so while other processes churn the disk).
    ASSERT_EQ(::rename(dir.file("file").c_str(), dir.file("old").c_str()), 0);
    nbtest::writeBytes(dir.file("file"), "z");
    EXPECT_FALSE(nb::storefile::stillSame(f));
}

}  // namespace
