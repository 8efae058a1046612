// libFuzzer target: the import parser and the plan against the built-in history on any bytes.
// Built with -DLOTTO_FUZZ=ON and clang; run as build/tests/fuzz_import [corpus folder].
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "data/builtin_history.h"
#include "report/import_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lotto::DrawHistory history = lotto::BuiltinHistory();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = lotto::ParseImport(text);
  if (auto* rows = std::get_if<std::vector<lotto::ImportRow>>(&parsed)) {
    auto plan = lotto::PlanImport(history, *rows);
    (void)plan;
  }
  return 0;
}
