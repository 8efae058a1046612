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

}  // namespace lotto::test
