// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A SQLite VFS over the default one that fails one chosen call: the Nth read, write, sync, lock
// or unlock of any file a connection opens, with the I/O error SQLite's own VFS would report, or
// the Nth deletion of a file (a journal), which deletes the file and then reports that its
// folder could not be flushed, as the default VFS does when that flush fails.
// While the object lives it is the default VFS, so every connection the code under test opens
// goes through it; the calls are counted from the last Arm. It offers no shared memory and no
// memory mapping, which a rollback journal does not need.

#include <sqlite3.h>

#include <array>
#include <atomic>

namespace lotto::test {

enum class FaultCall { Read, Write, Sync, Lock, Unlock, Delete };
inline constexpr std::array<FaultCall, 6> kFaultCalls = {FaultCall::Read,   FaultCall::Write,
                                                         FaultCall::Sync,   FaultCall::Lock,
                                                         FaultCall::Unlock, FaultCall::Delete};
const char* FaultCallName(FaultCall call);

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // From now on, call number `nth` (1 = the next) of kind `call` fails; 0 fails none. Counts
  // start again from zero.
  void Arm(FaultCall call, int nth);
  // The same, and once that call has failed, every later lock and unlock fails too.
  void ArmLocksFailingFrom(FaultCall call, int nth);
  // Every read of a database file (not a journal) that covers the byte at `offset` fails, as on
  // a disk with a bad sector, until Arm is called again; -1 fails none.
  void FailReadsAt(sqlite3_int64 offset) { badOffset_ = offset; }
  // For the file methods: whether a read of a database file covers that byte.
  bool FailsReadOf(sqlite3_int64 offset, int amount) const;
  // Whether the armed call came and failed.
  bool Fired() const { return fired_; }
  // Calls of that kind since the last Arm.
  int Count(FaultCall call) const { return counts_[static_cast<int>(call)]; }

  // For the file methods: counts a call and says whether it must fail.
  bool Fails(FaultCall call);
  sqlite3_vfs* Base() const { return base_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* base_ = nullptr;
  std::array<std::atomic<int>, kFaultCalls.size()> counts_{};
  std::atomic<int> armedCall_{0};
  std::atomic<int> armedNth_{0};
  std::atomic<bool> fired_{false};
  std::atomic<bool> locksFailAfter_{false};  // armed by ArmLocksFailingFrom
  std::atomic<bool> locksFailing_{false};    // ... and that call has come
  std::atomic<sqlite3_int64> badOffset_{-1};
};

}  // namespace lotto::test
