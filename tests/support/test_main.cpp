// Test entry point: a QApplication exists for the tests that use real Qt widgets (on the
// offscreen platform under CTest), --lotto-build-dir tells tests where programs were built, and
// --lotto-scale-factor runs the widgets at that device pixel ratio (fractions as they are).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "support/test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    constexpr const char* kFlag = "--lotto-build-dir=";
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      lotto::test::SetBuildDir(argv[i] + std::strlen(kFlag));
    }
    constexpr const char* kScale = "--lotto-scale-factor=";
    if (std::strncmp(argv[i], kScale, std::strlen(kScale)) == 0) {
      qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kScale));
      qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
