// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_environment.h"

#include <utility>

namespace lotto::test {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
}  // namespace

const std::string& BuildDir() { return Dir(); }
void SetBuildDir(std::string dir) { Dir() = std::move(dir); }

const char* FlagValue(const char* word, std::string_view prefix) {
  return std::string_view(word).starts_with(prefix) ? word + prefix.size() : nullptr;
}

void ReadBuildDirFlag(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (const char* dir = FlagValue(argv[i], "--lotto-build-dir=")) SetBuildDir(dir);
  }
}

}  // namespace lotto::test
