// SPDX-License-Identifier: GPL-3.0-or-later
// The Random Number Generator on real Qt widgets: the tiles of the sorted set and of a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/recent/random_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"
#include "support/random_tiles.h"

namespace lotto::test {
namespace {

LitAt PixelLit(const QImage& image, int slot) {
  return [&image, slot](int x, int y) { return PixelAt(image, x, y) == kTiles[slot].digits; };
}

RandomNumbers PixelSet(const QImage& image) {
  return ShownSet([&](int slot) { return PixelLit(image, slot); });
}

TEST(RandomOnQt, TilesShowTheSortedSetAndANewOne) {
  QtApp program(BuiltinHistory());
  program.Selection().RandomSet = kExampleSet;
  ASSERT_TRUE(program.Press(id_RandomGenerator));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Random Numbers Generator");
  const QImage image = program.Grab();
  SaveScreenshot(image, "random");
  EXPECT_EQ(PixelSet(image), (RandomNumbers{3, 9, 17, 25, 33, 40}));
  EXPECT_EQ(PixelAt(image, 1, 200), kMagenta);
  EXPECT_EQ(PixelAt(image, 8, 100), kYellow);      // slot 0's frame, five pixels about x = 8
  EXPECT_EQ(PixelAt(image, 629, 300), kBlue);      // slot 5's frame
  EXPECT_EQ(PixelAt(image, 50, 100), kLightGrey);  // no tens digit for 3
  // Glyph rows overlap by one pixel: the top row of 3 ends at 47, the second starts there.
  EXPECT_EQ(PixelAt(image, 82, 47), kBlue);
  EXPECT_EQ(PixelAt(image, 92, 47), kBlue);
  EXPECT_EQ(PixelAt(image, 92, 48), kLightGrey);

  ASSERT_TRUE(program.Press(id_GenerateRandom));
  const QImage renewed = program.Grab();
  SaveScreenshot(renewed, "random_renewed");
  ExpectAValidSortedSet(program.Selection().RandomSet);
  EXPECT_EQ(PixelSet(renewed), program.Selection().RandomSet);
}

}  // namespace
}  // namespace lotto::test
