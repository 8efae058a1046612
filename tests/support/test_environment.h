// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace lotto::test {

// The CMake build folder, for tests that start the built programs.
const std::string& BuildDir();
void SetBuildDir(std::string dir);

// What follows `prefix` ("--name=") in a command-line word that starts with it, else null.
const char* FlagValue(const char* word, std::string_view prefix);
// Sets the build folder from --lotto-build-dir=DIR among the test program's words.
void ReadBuildDirFlag(int argc, char** argv);

}  // namespace lotto::test
