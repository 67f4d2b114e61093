/*
 * Puts a counting, failing layer over SQLite's default VFS. vOpen sets up a FaultFile at the front
 * of the memory SQLite hands it and has the default VFS build its own file object right behind, so
 * the f* callbacks can find that object and forward to it. Opens, reads, writes and syncs first
 * ask FaultVfs::check, which counts the call and may answer with an error code; the remaining
 * calls go straight through. FaultVfs::instance() has to run before a store is opened by this
 * VFS's name, because that call is what registers it.
 */
#include "tests/store/fault_vfs.h"

#include <sqlite3.h>


namespace nbtest {
namespace {

// SQLite only knows the sqlite3_file at the front, and the callbacks cast that pointer back to
// FaultFile, so base has to stay the first member.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
    bool databaseFile;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int fClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (int rc = FaultVfs::instance().check(FaultOp::Read)) return rc;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
bool databaseFile(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->databaseFile; }
int fWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Reported before the check, so the watcher also hears of a write that is then made to fail.
    FaultVfs::instance().seen(FaultOp::Write, databaseFile(f));
    if (int rc = FaultVfs::instance().check(FaultOp::Write)) return rc;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fSync(sqlite3_file* f, int flags) {
    FaultVfs::instance().seen(FaultOp::Sync, databaseFile(f));
    if (int rc = FaultVfs::instance().check(FaultOp::Sync)) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int fUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

// Version 3 tells SQLite that the shared memory and fetch entries are filled in; WAL mode normally
// needs the former. fFetch does not pass through check, so pages read by memory mapping are
// neither counted nor failed as reads.
const sqlite3_io_methods kMethods = {
    3,          fClose,         fRead,       fWrite,     fTruncate,
    fSync,      fFileSize,      fLock,       fUnlock,    fCheckReserved,
    fFileControl, fSectorSize,  fDeviceCharacteristics, fShmMap, fShmLock,
    fShmBarrier, fShmUnmap,     fFetch,      fUnfetch,
};

sqlite3_vfs* base() {
    static sqlite3_vfs* b = sqlite3_vfs_find(nullptr);
    return b;
}

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. Cleared first, it makes an
    // injected open failure end here, with no close reaching a real file that was never opened.
    ff->base.pMethods = nullptr;
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    ff->databaseFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (int rc = FaultVfs::instance().check(FaultOp::Open)) return rc;
    int rc = base()->xOpen(base(), name, ff->real, flags, outFlags);
    // Follows the real file's pMethods and not rc: when the default VFS fails but leaves its
    // methods set, SQLite must still call xClose, and fClose passes that on.
    if (ff->real->pMethods) ff->base.pMethods = &kMethods;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) { return base()->xDelete(base(), name, syncDir); }
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return base()->xAccess(base(), name, flags, out); }
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return base()->xFullPathname(base(), name, n, out);
}
void* vDlOpen(sqlite3_vfs*, const char* name) { return base()->xDlOpen(base(), name); }
void vDlError(sqlite3_vfs*, int n, char* msg) { base()->xDlError(base(), n, msg); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return base()->xDlSym(base(), h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { base()->xDlClose(base(), h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return base()->xRandomness(base(), n, out); }
int vSleep(sqlite3_vfs*, int us) { return base()->xSleep(base(), us); }
int vCurrentTime(sqlite3_vfs*, double* out) { return base()->xCurrentTime(base(), out); }
int vGetLastError(sqlite3_vfs*, int n, char* out) { return base()->xGetLastError(base(), n, out); }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base()->xCurrentTimeInt64(base(), out); }

void registerOnce() {
    // Static because SQLite keeps the pointer it is given and links the struct into its own list
    // of VFSes.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        // Version 2 is what makes SQLite look at xCurrentTimeInt64; version 3 would promise system
        // call entries that are not set here.
        v.iVersion = 2;
        // SQLite allocates this many bytes per open file. With a FaultFile of 24 bytes and a
        // default file of 120 it gives 144, and vOpen puts the real file at byte 24.
        v.szOsFile = static_cast<int>(sizeof(FaultFile)) + base()->szOsFile;
        v.mxPathname = base()->mxPathname;
        v.zName = FaultVfs::kName;
        v.xOpen = vOpen;
        v.xDelete = vDelete;
        v.xAccess = vAccess;
        v.xFullPathname = vFullPathname;
        v.xDlOpen = vDlOpen;
        v.xDlError = vDlError;
        v.xDlSym = vDlSym;
        v.xDlClose = vDlClose;
        v.xRandomness = vRandomness;
        v.xSleep = vSleep;
        v.xCurrentTime = vCurrentTime;
        v.xGetLastError = vGetLastError;
        v.xCurrentTimeInt64 = vCurrentTimeInt64;
        return v;
    }();
    // The 0 leaves the default VFS in place, so base() does not find this one and forward to
    // itself.
    static const int registered = sqlite3_vfs_register(&vfs, 0);
    (void)registered;
}

int defaultCode(FaultOp op) {
    switch (op) {
        case FaultOp::Open: return SQLITE_CANTOPEN;
        case FaultOp::Read: return SQLITE_IOERR_READ;
        case FaultOp::Write: return SQLITE_IOERR_WRITE;
        case FaultOp::Sync: return SQLITE_IOERR_FSYNC;
    }
    return SQLITE_IOERR;
}

}  // namespace

const char* faultOpName(FaultOp op) {
    switch (op) {
        case FaultOp::Open: return "open";
        case FaultOp::Read: return "read";
        case FaultOp::Write: return "write";
        case FaultOp::Sync: return "sync";
    }
    return "?";
}

FaultVfs& FaultVfs::instance() {
    // Never deleted, so a callback that arrives late in process exit still finds the object.
    // registerOnce must not call instance(), which would re-enter this initialiser.
    static FaultVfs* self = [] {
        auto* s = new FaultVfs();
        registerOnce();
        return s;
    }();
    return *self;
}

// Clearing armed_ first and setting it last keeps a check on another thread from matching against
// half-changed settings. The counts of all four operations restart, not just that of `op`.
void FaultVfs::arm(FaultOp op, long nth, bool forever, int code) {
    armed_ = false;
    op_ = op;
    nth_ = nth;
    forever_ = forever;
    code_ = code ? code : defaultCode(op);
    for (auto& c : calls_) c = 0;
    injected_ = 0;
    injectedHere_ = 0;
    armedBy_ = std::this_thread::get_id();
    armed_ = true;
}

// Leaves the counts alone, so calls() and injected() can still be read afterwards; calls go on
// being counted.
void FaultVfs::disarm() { armed_ = false; }

long FaultVfs::calls(FaultOp op) const { return calls_[static_cast<int>(op)]; }

// Returns 0 to let the call through. After arm(FaultOp::Write, 3, false) writes 1 and 2 pass,
// write 3 gets the code and write 4 passes; with forever set, write 4 and later ones fail too. The
// atomic increment gives each call its own number, so two threads cannot both be number 3.
int FaultVfs::check(FaultOp op) {
    long n = ++calls_[static_cast<int>(op)];
    if (!armed_ || op != op_) return 0;
    if (n == nth_ || (forever_ && n > nth_)) {
        ++injected_;
        if (std::this_thread::get_id() == armedBy_.load()) ++injectedHere_;
        return code_;
    }
    return 0;
}

}  // namespace nbtest
