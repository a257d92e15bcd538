// A SQLite VFS over the default one that makes the disk fail on cue, for the tests of the stores in this process:
// once armed, the write, truncate and sync calls after the first `after` fail as the unix VFS reports a failing
// disk (ENOSPC: "database or disk is full"; EIO: a disk I/O error), with errno set, once or from then on.
// Installed as the default VFS, so every connection the process opens afterwards goes through it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kh::fault {

struct State {
  std::atomic<bool> armed{false};
  std::atomic<long> left{0};     // calls still let through
  std::atomic<int> error{ENOSPC};
  std::atomic<bool> sticky{true};  // every call from the failing one on fails, as a full disk does
  std::atomic<long> seen{0};     // write, truncate and sync calls since the last arm
  std::atomic<long> failed{0};
};

inline State& state() {
  static State s;
  return s;
}

// Whether this call fails; counts it.
inline bool failNow() {
  State& s = state();
  s.seen.fetch_add(1);
  if (!s.armed.load()) return false;
  if (s.left.fetch_sub(1) > 0) return false;
  if (!s.sticky.load()) s.armed.store(false);
  s.failed.fetch_add(1);
  errno = s.error.load();
  return true;
}

inline int code(int ioerr) { return state().error.load() == ENOSPC ? SQLITE_FULL : ioerr; }

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // follows this struct in the same allocation
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int xClose(sqlite3_file* f) {
  int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); }
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  if (failNow()) return code(SQLITE_IOERR_WRITE);
  return real(f)->pMethods->xWrite(real(f), p, n, at);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (failNow()) return code(SQLITE_IOERR_TRUNCATE);
  return real(f)->pMethods->xTruncate(real(f), size);
}
inline int xSync(sqlite3_file* f, int flags) {
  if (failNow()) return SQLITE_IOERR_FSYNC;
  return real(f)->pMethods->xSync(real(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
inline int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, pp);
}
inline int xShmLock(sqlite3_file* f, int off, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), off, n, flags); }
inline void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
inline int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** pp) { return real(f)->pMethods->xFetch(real(f), at, n, pp); }
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

inline const sqlite3_io_methods kMethods = {3,        xClose,      xRead,          xWrite,           xTruncate,
                                            xSync,    xFileSize,   xLock,          xUnlock,          xCheckReservedLock,
                                            xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                            xShmBarrier, xShmUnmap, xFetch,        xUnfetch};

inline sqlite3_vfs*& base() {
  static sqlite3_vfs* b = nullptr;
  return b;
}

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  std::memset(file->real, 0, static_cast<std::size_t>(base()->szOsFile));
  int rc = base()->xOpen(base(), name, file->real, flags, outFlags);
  f->pMethods = file->real->pMethods ? &kMethods : nullptr;
  return rc;
}

// Registers the VFS as the process's default (once) and disarms it.
inline void install() {
  static sqlite3_vfs vfs = [] {
    sqlite3_initialize();
    base() = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v = *base();
    v.zName = "kh-fault";
    v.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
    v.xOpen = xOpen;
    v.pNext = nullptr;
    return v;
  }();
  static bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  (void)registered;
  state().armed = false;
}

// From now on, calls after the first `after` fail with `error` (ENOSPC or EIO); only the one call unless sticky.
inline void arm(long after, int error, bool sticky) {
  State& s = state();
  s.error = error;
  s.sticky = sticky;
  s.left = after;
  s.seen = 0;
  s.failed = 0;
  s.armed = true;
}

inline void disarm() { state().armed = false; }

}  // namespace kh::fault
