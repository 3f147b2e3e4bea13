#pragma once
// A seam at the preference store's file-system boundary, for tests: a SQLite
// VFS that hands every call to the system's own and, when told, refuses as a
// read-only file, a read-only folder or a full disk would, with the same
// SQLite results and errno values (EACCES, ENOSPC) the system gives.
//
// Why a seam and not the real thing: the tests run as root, here and in CI,
// and root writes through permission bits; `chattr +i` and read-only mounts
// need file-system support or privileges a container does not always grant.
// A test that the machine skips proves nothing, so the refusal is made one
// level up, where SQLite meets the file system, and it is the same everywhere.
namespace services {

enum class StoreFault {
  None,
  ReadOnlyFile,    // the database file opens for reading only
  ReadOnlyFolder,  // no new file can be made or removed beside it (its -wal, -shm)
  DiskFull,        // every write is refused for want of space
};

// The name of the VFS to pass as SqliteStoreOptions::vfs; registered (never
// as the default) on first use.
const char* faultyStoreVfs();
// The fault every file opened through that VFS shows from now on; one for the
// whole process.
void setStoreFault(StoreFault fault);

}  // namespace services
