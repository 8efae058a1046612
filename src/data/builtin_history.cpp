#include "data/builtin_history.h"

#include <array>

namespace lotto {
namespace {

constexpr std::array<Draw, kBuiltinBlockRows> kBlock{{
#include "data/builtin_history_block.inc"
}};

}  // namespace

std::span<const Draw> BuiltinHistoryBlock() { return kBlock; }

DrawHistory BuiltinHistory() { return DrawHistory::FromBlock(kBlock); }

}  // namespace lotto
