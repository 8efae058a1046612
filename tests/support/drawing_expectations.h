// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expectations on a recorded picture: a text at its place, in its colour, on the light grey
// background the screens write on.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

#include "platform/recording_canvas.h"

namespace lotto::test {

struct ExpectedText {
  const char* text;
  int x, y;
  Colour colour;
};

inline void ExpectTexts(const RecordingCanvas& picture, std::span<const ExpectedText> texts) {
  for (const ExpectedText& expected : texts) {
    SCOPED_TRACE(expected.text);
    const DrawOp* text = picture.FindText(expected.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::make_pair(text->x1, text->y1), std::make_pair(expected.x, expected.y));
    EXPECT_EQ(text->textColour, expected.colour);
    EXPECT_EQ(text->textBackground, kLightGrey);
  }
}

// The text drawn with its top-left at (x, y), or "(no text)" when none is: a missing text fails
// the comparison as a wrong one does.
inline std::string TextShownAt(const RecordingCanvas& picture, int x, int y) {
  const DrawOp* text = picture.TextAt(x, y);
  return text != nullptr ? text->text : "(no text)";
}

}  // namespace lotto::test
