/*
 * Wraps SQLite's default VFS in a second one that forwards its calls and, depending on one
 * process-wide setting, answers some of them with an error. faultyStoreVfs() builds and registers
 * the wrapper, so it has to run before a connection asks for that name. From then on vfsOpen()
 * pairs each wrapper file with a system file, and the file functions unwrap the pair before
 * forwarding. A refusal leaves its errno in gLastErrno, where vfsGetLastError() picks it up.
 */
#include "services/PreferenceStoreFaults.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace services {
namespace {

// Atomic, so one thread may set the fault while another is inside SQLite. Writes, deletes and -shm
// mapping look at it on each call, so a change reaches files already open; ReadOnlyFile acts only
// when a file is opened.
std::atomic<StoreFault> gFault{StoreFault::None};
sqlite3_vfs* gSystem = nullptr;  // the VFS every call is handed to
sqlite3_vfs gFaulty{};
// One per thread, so a refusal met by one thread is not taken for the cause of another's error.
thread_local int gLastErrno = 0;  // the errno of the last refusal, for sqlite3_system_errno

bool exists(const char* path) {
  struct stat info {};
  return path && ::stat(path, &info) == 0;
}

int refuse(int rc, int error) {
  gLastErrno = error;
  return rc;
}

// An open file: the system VFS's own file object follows this one in the
// block SQLite allocates (szOsFile covers both).
struct FaultyFile {
  // Must stay the first member: SQLite holds only a sqlite3_file*, and the casts back to
  // FaultyFile* rely on both having the same address.
  sqlite3_file base;
  sqlite3_file* system;
  const char* name;  // SQLite keeps it alive until xClose
};

// The file to forward to. Passing `f` itself would make the system VFS treat the wrapper as its
// own file object.
sqlite3_file* sys(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->system; }
const sqlite3_io_methods& sysMethods(sqlite3_file* f) { return *sys(f)->pMethods; }

int fileClose(sqlite3_file* f) { return sysMethods(f).xClose(sys(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return sysMethods(f).xRead(sys(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // No part of the buffer reaches the disk, while reads, truncations and syncs are still
  // forwarded.
  if (gFault == StoreFault::DiskFull) return refuse(SQLITE_FULL, ENOSPC);
  return sysMethods(f).xWrite(sys(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return sysMethods(f).xTruncate(sys(f), size); }
int fileSync(sqlite3_file* f, int flags) { return sysMethods(f).xSync(sys(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return sysMethods(f).xFileSize(sys(f), size); }
int fileLock(sqlite3_file* f, int level) { return sysMethods(f).xLock(sys(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return sysMethods(f).xUnlock(sys(f), level); }
int fileCheckReserved(sqlite3_file* f, int* out) { return sysMethods(f).xCheckReservedLock(sys(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return sysMethods(f).xFileControl(sys(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return sysMethods(f).xSectorSize(sys(f)); }
int fileDevice(sqlite3_file* f) { return sysMethods(f).xDeviceCharacteristics(sys(f)); }
// The -shm index is made by the file itself, not through xOpen.
int fileShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  // For a database named "prefs" this looks for "prefs-shm". If it is already there, mapping goes
  // ahead, since no new file is needed in the folder.
  if (gFault == StoreFault::ReadOnlyFolder &&
      !exists((std::string(reinterpret_cast<FaultyFile*>(f)->name) + "-shm").c_str()))
    return refuse(SQLITE_CANTOPEN, EACCES);
  return sysMethods(f).xShmMap(sys(f), page, pageSize, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return sysMethods(f).xShmLock(sys(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { sysMethods(f).xShmBarrier(sys(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return sysMethods(f).xShmUnmap(sys(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return sysMethods(f).xFetch(sys(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return sysMethods(f).xUnfetch(sys(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory methods and xFetch/xUnfetch are present. They are
// forwarded without a check, so the system file's own table must have them too.
const sqlite3_io_methods kFileMethods = {
    3,           fileClose,      fileRead,          fileWrite,   fileTruncate,   fileSync,   fileSize,
    fileLock,    fileUnlock,     fileCheckReserved, fileControl, fileSectorSize, fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap,      fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  // Steps over one whole FaultyFile to the space that szOsFile reserves for the system's object.
  faulty->system = reinterpret_cast<sqlite3_file*>(faulty + 1);
  faulty->name = name;
  // SQLite calls xClose after a failed open if pMethods is set, so it is cleared before any of the
  // early returns.
  file->pMethods = nullptr;
  // Read once, so both tests below judge the same fault even if it is changed meanwhile.
  const StoreFault fault = gFault;
  // A file that exists still opens, as that adds nothing to the folder. exists() is false for a
  // null name, so an unnamed file to be created is refused as well.
  if (fault == StoreFault::ReadOnlyFolder && (flags & SQLITE_OPEN_CREATE) && !exists(name))
    return refuse(SQLITE_CANTOPEN, EACCES);
  // As the system does for a file it may not write: open it for reading.
  if (fault == StoreFault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
    if (!exists(name)) return refuse(SQLITE_CANTOPEN, EACCES);
    // CREATE is dropped along with READWRITE because it is not valid for a read-only open. The
    // system then reports the read-only mode through outFlags, which is how SQLite learns that it
    // cannot write.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = gSystem->xOpen(gSystem, name, faulty->system, flags, outFlags);
  // Follows the system file's pMethods and not rc: if that file needs closing even after a failed
  // open, SQLite's xClose reaches it through fileClose().
  if (faulty->system->pMethods) file->pMethods = &kFileMethods;
  return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  if (gFault == StoreFault::ReadOnlyFolder) return refuse(SQLITE_IOERR_DELETE, EACCES);
  return gSystem->xDelete(gSystem, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return gSystem->xAccess(gSystem, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return gSystem->xFullPathname(gSystem, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return gSystem->xDlOpen(gSystem, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { gSystem->xDlError(gSystem, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return gSystem->xDlSym(gSystem, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { gSystem->xDlClose(gSystem, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return gSystem->xRandomness(gSystem, size, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return gSystem->xSleep(gSystem, micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gSystem->xCurrentTime(gSystem, out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
  // Handed out once and then cleared, so a later error of the system's own is not answered with an
  // old refusal.
  if (const int error = gLastErrno) {
    gLastErrno = 0;
    return error;
  }
  return gSystem->xGetLastError(gSystem, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gSystem->xCurrentTimeInt64(gSystem, out); }

}  // namespace

const char* faultyStoreVfs() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    gSystem = sqlite3_vfs_find(nullptr);
    // Version 2 adds xCurrentTimeInt64 to the structure; the system-call methods of version 3 are
    // not offered.
    gFaulty.iVersion = 2;
    // SQLite allocates this many bytes per open file: a 24-byte wrapper and a 120-byte system
    // object would make 144.
    gFaulty.szOsFile = static_cast<int>(sizeof(FaultyFile)) + gSystem->szOsFile;
    gFaulty.mxPathname = gSystem->mxPathname;
    gFaulty.zName = "curbside-faults";
    gFaulty.xOpen = vfsOpen;
    gFaulty.xDelete = vfsDelete;
    gFaulty.xAccess = vfsAccess;
    gFaulty.xFullPathname = vfsFullPathname;
    gFaulty.xDlOpen = vfsDlOpen;
    gFaulty.xDlError = vfsDlError;
    gFaulty.xDlSym = vfsDlSym;
    gFaulty.xDlClose = vfsDlClose;
    gFaulty.xRandomness = vfsRandomness;
    gFaulty.xSleep = vfsSleep;
    gFaulty.xCurrentTime = vfsCurrentTime;
    gFaulty.xGetLastError = vfsGetLastError;
    gFaulty.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // SQLite keeps this pointer and makes no copy, so gFaulty has static lifetime and is filled in
    // before the call.
    sqlite3_vfs_register(&gFaulty, 0);
  });
  return gFaulty.zName;
}

void setStoreFault(StoreFault fault) { gFault = fault; }

}  // namespace services
