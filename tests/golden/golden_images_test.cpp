// Every screen's client area as `lotto-report render` draws it from the built-in history, against
// the image kept beside this file: one pixel of difference fails. Pixels are compared, not the
// PNG bytes, so that another PNG encoder or compression level cannot fail the test while the
// picture is the same. scripts/update-golden-images.sh draws the kept images again when a screen
// is meant to look different; cases.txt lists them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_options.h"
#include "report/report_run.h"
#include "support/test_environment.h"

namespace lotto::test {
namespace {

const std::filesystem::path kGoldenDir = LOTTO_GOLDEN_DIR;

struct GoldenCase {
  std::string name;               // the kept image is kGoldenDir / (name + ".png")
  std::vector<std::string> args;  // after `render`; the first is the screen's name
};

void PrintTo(const GoldenCase& entry, std::ostream* out) { *out << entry.name; }

std::vector<GoldenCase> ReadCases() {
  std::vector<GoldenCase> cases;
  std::ifstream in(kGoldenDir / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    GoldenCase entry;
    if (!(words >> entry.name) || entry.name.front() == '#') continue;
    for (std::string word; words >> word;) entry.args.push_back(word);
    cases.push_back(std::move(entry));
  }
  return cases;
}

// The random screen shows a new set at every opening: the insides of its six tiles, where the
// digits go, are left out; the tiles' frames and everything around them are compared.
bool Compared(const GoldenCase& entry, int x, int y) {
  if (entry.args.empty() || entry.args.front() != "random") return true;
  constexpr int kPen = 5;
  for (int slot = 0; slot < 6; ++slot) {
    const int left = 100 * slot + 8, top = (slot % 2 == 0 ? 0 : 198) + 10;
    if (x >= left + kPen && x < left + 122 - kPen && y >= top + kPen && y < top + 170 - kPen) {
      return false;
    }
  }
  return true;
}

class GoldenImage : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenImage, IsDrawnPixelForPixel) {
  const GoldenCase& entry = GetParam();
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const std::string drawn = QDir(temp.path()).filePath("drawn.png").toStdString();
  std::vector<std::string> args{"render"};
  args.insert(args.end(), entry.args.begin(), entry.args.end());
  args.insert(args.end(), {"--builtin", "-o", drawn});
  const ReportRun run = RunInProcess(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::filesystem::path keptFile = kGoldenDir / (entry.name + ".png");
  const QImage kept =
      QImage(QString::fromStdString(keptFile.string())).convertToFormat(QImage::Format_RGB32);
  const QImage image = QImage(QString::fromStdString(drawn)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(kept.isNull()) << keptFile << " is missing: scripts/update-golden-images.sh";
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.size(), kept.size());

  int differing = 0;
  std::string first;
  for (int y = 0; y < kept.height(); ++y) {
    for (int x = 0; x < kept.width(); ++x) {
      if (!Compared(entry, x, y) || image.pixel(x, y) == kept.pixel(x, y)) continue;
      if (differing++ == 0) {
        std::ostringstream where;
        where << "(" << x << ", " << y << ") is #" << std::hex << (image.pixel(x, y) & 0xffffffu)
              << " instead of #" << (kept.pixel(x, y) & 0xffffffu);
        first = where.str();
      }
    }
  }
  if (differing > 0) {
    const std::filesystem::path actualDir = std::filesystem::path(BuildDir()) / "golden-actual";
    std::filesystem::create_directories(actualDir);
    const std::filesystem::path actual = actualDir / (entry.name + ".png");
    image.save(QString::fromStdString(actual.string()));
    ADD_FAILURE() << differing << " pixels differ from " << keptFile << ", the first " << first
                  << "; the new picture is " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenImage, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<GoldenCase>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// Every screen has a kept picture, and an unreadable or emptied list cannot pass silently.
TEST(GoldenImages, TheListNamesEveryScreen) {
  std::vector<std::string> screens;
  for (const GoldenCase& entry : ReadCases()) screens.push_back(entry.args.front());
  for (ScreenStateId screen : AllRenderScreens()) {
    const std::string name(RenderScreenName(screen));
    EXPECT_NE(std::find(screens.begin(), screens.end(), name), screens.end()) << name;
  }
}

}  // namespace
}  // namespace lotto::test
