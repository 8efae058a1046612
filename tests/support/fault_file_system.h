// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FileSystem over the system's own that fails one chosen call: the Nth look at a path, folder
// made, held file made, hold taken, copy, file flush, folder flush, rename, rename that replaces
// nothing, exchange of two names, link, removal or check of write access, with the errno given
// (EIO unless told), without doing it. The store takes it as its file system (HistoryStore,
// LoadOrBuiltin); the calls are counted from the last Arm. SQLite's own calls go past it
// (FaultVfs fails those).

#include <array>
#include <cerrno>

#include "data/store/file_system.h"

namespace lotto::test {

enum class FileCall {
  Examine,
  MakeFolders,
  MakeHeldFile,
  TryHold,
  CopyOnto,
  FlushFile,
  FlushFolder,
  Rename,
  RenameNoReplace,
  Exchange,
  Link,
  Remove,
  WriteAccess,
};
inline constexpr std::array<FileCall, 13> kFileCalls = {
    FileCall::Examine,         FileCall::MakeFolders, FileCall::MakeHeldFile, FileCall::TryHold,
    FileCall::CopyOnto,        FileCall::FlushFile,   FileCall::FlushFolder,  FileCall::Rename,
    FileCall::RenameNoReplace, FileCall::Exchange,    FileCall::Link,         FileCall::Remove,
    FileCall::WriteAccess};
const char* FileCallName(FileCall call);

class FaultFileSystem final : public store::FileSystem {
 public:
  // From now on, call number `nth` (1 = the next) of kind `call` fails with `error`; 0 fails
  // none. Counts start again from zero.
  void Arm(FileCall call, int nth, int error = EIO);
  // From now on, call number `nth` of kind `call` ends the process (exit status kStopped) just
  // before it would be made, as a kill there would: for a store run in a child process.
  void ArmStop(FileCall call, int nth);
  static constexpr int kStopped = 86;
  // Every exchange of two names answers EINVAL from now on, as on a file system without it.
  void CannotExchange() { cannotExchange_ = true; }
  // Whether the armed call came and failed.
  bool Fired() const { return fired_; }
  // Calls of that kind since the last Arm.
  int Count(FileCall call) const { return counts_[static_cast<std::size_t>(call)]; }

  store::PathInfo Examine(const std::filesystem::path& path) override;
  bool NameTaken(const std::filesystem::path& path) override { return system_.NameTaken(path); }
  std::vector<std::string> NamesIn(const std::filesystem::path& folder) override {
    return system_.NamesIn(folder);
  }
  int MakeFolders(const std::filesystem::path& folder) override;
  store::HeldFile MakeHeldFile(const std::string& prefix) override;
  store::HeldFile TryHold(const std::filesystem::path& file) override;
  int CopyOnto(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) override;
  int FlushFile(const std::filesystem::path& file) override;
  int FlushFolder(const std::filesystem::path& folder) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Exchange(const std::filesystem::path& a, const std::filesystem::path& b) override;
  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Remove(const std::filesystem::path& path) override;
  int WriteAccess(const std::filesystem::path& path) override;
  std::tm LocalTime() override { return system_.LocalTime(); }
  store::OpenedInput OpenInput(const std::filesystem::path& file, int waitMs) override {
    return system_.OpenInput(file, waitMs);
  }

 private:
  // Counts a call; the errno it must fail with, or 0.
  int Fails(FileCall call);

  store::PosixFileSystem system_;
  std::array<int, kFileCalls.size()> counts_{};
  FileCall armedCall_ = FileCall::Examine;
  int armedNth_ = 0;
  int armedError_ = EIO;
  bool stops_ = false;
  bool cannotExchange_ = false;
  bool fired_ = false;
};

}  // namespace lotto::test
