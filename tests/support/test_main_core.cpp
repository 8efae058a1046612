// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the test programs that link no Qt (the data and analysis layers), which so show
// that those layers need none; --lotto-build-dir tells tests where programs were built.
#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  lotto::test::ReadBuildDirFlag(argc, argv);
  return RUN_ALL_TESTS();
}
