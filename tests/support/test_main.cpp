// Test entry point: a QApplication exists for the tests that use real Qt widgets (on the
// offscreen platform under CTest), and --lotto-build-dir tells tests where programs were built.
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
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
