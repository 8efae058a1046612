// SPDX-License-Identifier: GPL-3.0-or-later
// What the option table reads from the screen registry: the screens render draws, in the order
// it lists them, and the options each takes with its own range (a tested number, its periods, a
// selected draw); and the value of a range's end once the history is known.
#include <algorithm>

#include "app/screen_registry.h"
#include "data/two_year_window.h"
#include "report/option_table.h"

namespace lotto {
namespace {

// What a user can select on the screen, with the range its row gives; the help lines are
// render's own.
std::optional<ValueRange> ScreenRange(const ScreenRow& row, OptionId option) {
  switch (option) {
    case OptionId::Number:
      if (!row.takesNumber) return std::nullopt;
      return ValueRange{At(1), At(kHighestNumber)};
    case OptionId::Period:
      if (row.lastPeriod == 0) return std::nullopt;
      return ValueRange{At(kFirstPeriod), At(row.lastPeriod)};
    case OptionId::Index:
      switch (row.draw) {
        case DrawChoice::None:
          return std::nullopt;
        case DrawChoice::StoredDraw:
          return ValueRange{At(0), LatestDraw()};
        case DrawChoice::EntryRow:
          return ValueRange{NextDraw(-kLatestRow), NextDraw(),
                            "the latest 208 draws and the next one"};
      }
      return std::nullopt;
    case OptionId::History:
    case OptionId::Builtin:
    case OptionId::Output:
    case OptionId::Help:
    case OptionId::Version:
    case OptionId::New:
    case OptionId::DateOrder:
    case OptionId::Window:
    case OptionId::Summary:
    case OptionId::Hint:
    case OptionId::From:
    case OptionId::To:
    case OptionId::Simulations:
    case OptionId::After:
    case OptionId::Numbers:
    case OptionId::Guarantee:
    case OptionId::Seconds:
    case OptionId::Seed:
    case OptionId::CheckWheel:
    case OptionId::Past:
    case OptionId::Game:
    case OptionId::Extra:
      return ValueRange{};  // taken by every screen, with no range
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScreenStateId> RenderScreens() {
  std::vector<ScreenStateId> screens;
  for (int group = 0; group < 3; ++group) {
    for (const ScreenRow& row : kScreenRegistry) {
      const int rowGroup = row.openedFrom != ss_Main ? 2 : row.draw != DrawChoice::None ? 1 : 0;
      if (rowGroup == group) screens.push_back(row.state);
    }
  }
  return screens;
}

std::optional<ScreenStateId> ScreenNamed(std::string_view name) {
  for (const ScreenRow& row : kScreenRegistry) {
    if (row.renderName == name) return row.state;
  }
  return std::nullopt;
}

std::vector<OptionUse> OptionUsesOf(const SubcommandSpec& subcommand,
                                    std::optional<ScreenStateId> screen) {
  std::vector<OptionUse> uses(subcommand.options.begin(), subcommand.options.end());
  if (!subcommand.optionsByScreen || !screen) return uses;
  std::vector<OptionUse> taken;
  for (OptionUse use : uses) {
    const std::optional<ValueRange> range = ScreenRange(ScreenOf(*screen), use.option);
    if (!range) continue;
    use.range = *range;
    taken.push_back(use);
  }
  return taken;
}

const OptionUse* UseOf(std::span<const OptionUse> uses, OptionId option) {
  const auto use = std::find_if(uses.begin(), uses.end(), [option](const OptionUse& candidate) {
    return candidate.option == option;
  });
  return use != uses.end() ? &*use : nullptr;
}

int BoundValue(const Bound& bound, int totalDraws, int fromValue) {
  switch (bound.anchor) {
    case Anchor::Value:
      return bound.offset;
    case Anchor::LatestDraw:
      return totalDraws - 1 + bound.offset;
    case Anchor::NextDraw:
      return totalDraws + bound.offset;
    case Anchor::FromOption:
      return fromValue + bound.offset;
  }
  return bound.offset;  // not reached: every anchor is handled above
}

}  // namespace lotto
