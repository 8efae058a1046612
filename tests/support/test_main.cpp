// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: a QApplication exists for the tests that use real Qt widgets (on the
// offscreen platform under CTest), --lotto-build-dir tells tests where programs were built, and
// --lotto-scale-factor runs the widgets at that device pixel ratio (fractions as they are).
#include <gtest/gtest.h>

#include <QApplication>

#include "support/test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  lotto::test::ReadBuildDirFlag(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (const char* scale = lotto::test::FlagValue(argv[i], "--lotto-scale-factor=")) {
      qputenv("QT_SCALE_FACTOR", scale);
      qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
