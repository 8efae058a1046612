// SPDX-License-Identifier: GPL-3.0-or-later
// The test file system that fails one chosen call: the counting, and each call passed on to the
// system's own or failed.
#include "support/fault_file_system.h"

#include <unistd.h>

namespace lotto::test {

namespace fs = std::filesystem;

const char* FileCallName(FileCall call) {
  switch (call) {
    case FileCall::Examine:
      return "examine";
    case FileCall::MakeFolders:
      return "make folders";
    case FileCall::MakeHeldFile:
      return "make a held file";
    case FileCall::TryHold:
      return "hold a file";
    case FileCall::CopyOnto:
      return "copy";
    case FileCall::FlushFile:
      return "flush a file";
    case FileCall::FlushFolder:
      return "flush a folder";
    case FileCall::Rename:
      return "rename";
    case FileCall::RenameNoReplace:
      return "rename without replacing";
    case FileCall::Exchange:
      return "exchange names";
    case FileCall::Link:
      return "link";
    case FileCall::Remove:
      return "remove";
    case FileCall::WriteAccess:
      return "check write access";
  }
  return "?";
}

void FaultFileSystem::Arm(FileCall call, int nth, int error) {
  counts_.fill(0);
  armedCall_ = call;
  armedNth_ = nth;
  armedError_ = error;
  stops_ = false;
  fired_ = false;
}

void FaultFileSystem::ArmStop(FileCall call, int nth) {
  Arm(call, nth);
  stops_ = true;
}

int FaultFileSystem::Fails(FileCall call) {
  const int count = ++counts_[static_cast<std::size_t>(call)];
  if (call != armedCall_ || count != armedNth_) return 0;
  if (stops_) _exit(kStopped);
  fired_ = true;
  return armedError_;
}

store::PathInfo FaultFileSystem::Examine(const fs::path& path) {
  if (const int error = Fails(FileCall::Examine)) {
    store::PathInfo info;
    info.exists = true;
    info.error = error;
    return info;
  }
  return system_.Examine(path);
}

int FaultFileSystem::MakeFolders(const fs::path& folder) {
  if (const int error = Fails(FileCall::MakeFolders)) return error;
  return system_.MakeFolders(folder);
}

store::HeldFile FaultFileSystem::MakeHeldFile(const std::string& prefix) {
  if (const int error = Fails(FileCall::MakeHeldFile)) return store::HeldFile{error, {}, nullptr};
  return system_.MakeHeldFile(prefix);
}

store::HeldFile FaultFileSystem::TryHold(const fs::path& file) {
  if (const int error = Fails(FileCall::TryHold)) return store::HeldFile{error, file, nullptr};
  return system_.TryHold(file);
}

int FaultFileSystem::ReadBytes(const fs::path& file, std::vector<std::uint8_t>& bytes) {
  return system_.ReadBytes(file, bytes);
}

int FaultFileSystem::CopyOnto(const fs::path& from, const fs::path& to) {
  if (const int error = Fails(FileCall::CopyOnto)) return error;
  return system_.CopyOnto(from, to);
}

int FaultFileSystem::FlushFile(const fs::path& file) {
  if (const int error = Fails(FileCall::FlushFile)) return error;
  return system_.FlushFile(file);
}

int FaultFileSystem::FlushFolder(const fs::path& folder) {
  if (const int error = Fails(FileCall::FlushFolder)) return error;
  return system_.FlushFolder(folder);
}

int FaultFileSystem::Rename(const fs::path& from, const fs::path& to) {
  if (const int error = Fails(FileCall::Rename)) return error;
  return system_.Rename(from, to);
}

int FaultFileSystem::RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (const int error = Fails(FileCall::RenameNoReplace)) return error;
  return system_.RenameNoReplace(from, to);
}

int FaultFileSystem::Exchange(const fs::path& a, const fs::path& b) {
  if (const int error = Fails(FileCall::Exchange)) return error;
  if (cannotExchange_) return EINVAL;
  return system_.Exchange(a, b);
}

int FaultFileSystem::Link(const fs::path& from, const fs::path& to) {
  if (const int error = Fails(FileCall::Link)) return error;
  return system_.Link(from, to);
}

int FaultFileSystem::Remove(const fs::path& path) {
  if (const int error = Fails(FileCall::Remove)) return error;
  return system_.Remove(path);
}

int FaultFileSystem::WriteAccess(const fs::path& path) {
  if (const int error = Fails(FileCall::WriteAccess)) return error;
  return system_.WriteAccess(path);
}

}  // namespace lotto::test
