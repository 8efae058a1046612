#pragma once
#include <string>

namespace lotto::test {

// The CMake build folder, for tests that start the built programs.
const std::string& BuildDir();
void SetBuildDir(std::string dir);

}  // namespace lotto::test
