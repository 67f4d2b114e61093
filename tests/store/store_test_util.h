/*
 * Gives a test a scratch folder of its own, whole-file byte access and an SQLite connection that
 * bypasses the store. TempDir hands out paths inside its folder, and those paths feed the byte
 * helpers, the listing or RawDb. The TempDir has to outlive whatever uses its paths, because its
 * destructor deletes the folder and its contents. Failing to create the folder, open a database or
 * run SQL throws std::runtime_error.
 */
#pragma once
// Small helpers shared by the store tests: scratch folders, file bytes, raw SQLite access.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace nbtest {

class TempDir {
public:
    TempDir() {
        const char* root = std::getenv("TMPDIR");
        std::string tmpl = std::string(root && *root ? root : "/tmp") + "/nb-store-XXXXXX";
        // mkdtemp replaces the six X's in place, so the real folder name is in tmpl only after
        // this call.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // A folder left read-only would refuse the removal of its entries, so owner rights are
        // restored first. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readBytes(const std::string& path) {
    // A file that cannot be opened reads as "", the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FNV-1a, enough to tell "the same bytes" from "not the same bytes".
inline std::uint64_t checksum(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned char matters: a signed byte of 0x80 or more would sign-extend and flip the high
    // bits of h.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symlink still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

inline std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    // The iterator promises no order, so sort the result before comparing it with a fixed list.
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// A raw connection for building odd files and checking what is on disk.
class RawDb {
public:
    explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db_);
            // SQLite hands back a handle even when opening fails. The message is copied out first
            // because closing frees it, and the destructor does not run after a throwing
            // constructor.
            sqlite3_close(db_);
            throw std::runtime_error("open " + path + ": " + msg);
        }
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }
    // First column of the first row as text ("" when there is none).
    std::string text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        int rc = sqlite3_step(stmt);
        // An SQL NULL has no text pointer and leaves out as "", like a missing row.
        if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        // Checked after the finalize, so that throwing does not leak the statement.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errstr(rc));
        return out;
    }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace nbtest
