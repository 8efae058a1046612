// Entry point of the test programs that link no Qt (the data and analysis layers), which so show
// that those layers need none; --lotto-build-dir tells tests where programs were built.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    constexpr const char* kFlag = "--lotto-build-dir=";
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      lotto::test::SetBuildDir(argv[i] + std::strlen(kFlag));
    }
  }
  return RUN_ALL_TESTS();
}
