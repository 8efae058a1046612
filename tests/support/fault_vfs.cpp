// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fault_vfs.h"

#include <cstddef>
#include <new>

namespace lotto::test {
namespace {

// Our file object; the default VFS's own follows it in the same allocation.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  FaultVfs* owner;
  bool database;  // the file is a main database, not a journal
};

FaultFile* AsFault(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return AsFault(file)->real; }

int Close(sqlite3_file* file) {
  sqlite3_file* real = Real(file);
  return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (AsFault(file)->owner->Fails(FaultCall::Read)) return SQLITE_IOERR_READ;
  if (AsFault(file)->database && AsFault(file)->owner->FailsReadOf(offset, amount)) {
    return SQLITE_IOERR_READ;
  }
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (AsFault(file)->owner->Fails(FaultCall::Write)) return SQLITE_IOERR_WRITE;
  return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  if (AsFault(file)->owner->Fails(FaultCall::Sync)) return SQLITE_IOERR_FSYNC;
  return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
  if (AsFault(file)->owner->Fails(FaultCall::Lock)) return SQLITE_IOERR_LOCK;
  return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
  if (AsFault(file)->owner->Fails(FaultCall::Unlock)) return SQLITE_IOERR_UNLOCK;
  return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* reserved) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
  return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

constexpr sqlite3_io_methods kMethods = {
    .iVersion = 1,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* owner = static_cast<FaultVfs*>(vfs->pAppData);
  FaultFile* ours = AsFault(file);
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  ours->owner = owner;
  ours->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  ours->base.pMethods = nullptr;
  const int code = owner->Base()->xOpen(owner->Base(), name, ours->real, flags, outFlags);
  if (ours->real->pMethods != nullptr) ours->base.pMethods = &kMethods;
  return code;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  auto* owner = static_cast<FaultVfs*>(vfs->pAppData);
  const int code = owner->Base()->xDelete(owner->Base(), name, syncDir);
  if (code == SQLITE_OK && owner->Fails(FaultCall::Delete)) return SQLITE_IOERR_DIR_FSYNC;
  return code;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xAccess(base, name, flags, result);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xFullPathname(base, name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xRandomness(base, size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xSleep(base, microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* now) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xCurrentTime(base, now);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xGetLastError != nullptr ? base->xGetLastError(base, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
  sqlite3_vfs* base = static_cast<FaultVfs*>(vfs->pAppData)->Base();
  return base->xCurrentTimeInt64(base, now);
}

}  // namespace

const char* FaultCallName(FaultCall call) {
  switch (call) {
    case FaultCall::Read:
      return "read";
    case FaultCall::Write:
      return "write";
    case FaultCall::Sync:
      return "sync";
    case FaultCall::Lock:
      return "lock";
    case FaultCall::Unlock:
      return "unlock";
    case FaultCall::Delete:
      return "delete";
  }
  return "?";
}

FaultVfs::FaultVfs() {
  base_ = sqlite3_vfs_find(nullptr);
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + base_->szOsFile;
  vfs_.mxPathname = base_->mxPathname;
  vfs_.zName = "lotto-test-faults";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(base_, 1);
}

bool FaultVfs::FailsReadOf(sqlite3_int64 offset, int amount) const {
  const sqlite3_int64 bad = badOffset_;
  return bad >= offset && bad < offset + amount;
}

void FaultVfs::Arm(FaultCall call, int nth) {
  badOffset_ = -1;
  for (auto& count : counts_) count = 0;
  fired_ = false;
  locksFailAfter_ = false;
  locksFailing_ = false;
  armedCall_ = static_cast<int>(call);
  armedNth_ = nth;
}

void FaultVfs::ArmLocksFailingFrom(FaultCall call, int nth) {
  Arm(call, nth);
  locksFailAfter_ = true;
}

bool FaultVfs::Fails(FaultCall call) {
  const int number = ++counts_[static_cast<int>(call)];
  if (locksFailing_ && (call == FaultCall::Lock || call == FaultCall::Unlock)) return true;
  if (armedNth_ == 0 || armedCall_ != static_cast<int>(call) || number != armedNth_) return false;
  fired_ = true;
  if (locksFailAfter_) locksFailing_ = true;
  return true;
}

}  // namespace lotto::test
