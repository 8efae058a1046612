// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the reader of draw files on any bytes, whole and in two pieces.
// Built with -DLOTTO_FUZZ=ON and clang; run as build/tests/fuzz_import [corpus folder].
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "data/draw_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto whole = lotto::ReadDrawText(text);
  lotto::DrawFileReader reader;
  if (reader.Feed(text.substr(0, size / 2))) reader.Feed(text.substr(size / 2));
  auto pieces = reader.Finish();
  if (whole.index() != pieces.index()) __builtin_trap();
  return 0;
}
