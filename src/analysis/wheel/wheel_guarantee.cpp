// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_guarantee.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace lotto::wheel {
namespace {

constexpr int kMostSeconds = 3600;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
    text.remove_suffix(1);
  }
  return text;
}

// Digits only, the whole text; no sign, no spaces inside.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front())) == 0) return {};
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// One item of the list: a number or a range "A-B", appended to `numbers`.
std::string AddItem(std::string_view item, std::vector<int>& numbers) {
  const std::string_view trimmed = Trimmed(item);
  if (trimmed.empty()) return "--numbers: an empty item between commas";
  const std::size_t dash = trimmed.find('-');
  const std::string_view first = Trimmed(trimmed.substr(0, dash));
  const std::string_view last =
      dash == std::string_view::npos ? first : Trimmed(trimmed.substr(dash + 1));
  const auto low = WholeNumber<int>(first);
  const auto high = WholeNumber<int>(last);
  if (!low || !high) {
    return "--numbers: " + Quoted(trimmed) + " is neither a number nor a range such as 1-12";
  }
  for (const int number : {*low, *high}) {
    if (number < 1 || number > kHighestNumber) {
      return "--numbers: " + std::to_string(number) + " is not from 1 to 49";
    }
  }
  if (*low > *high) return "--numbers: the range " + Quoted(trimmed) + " runs backwards";
  for (int number = *low; number <= *high; ++number) numbers.push_back(number);
  return {};
}

}  // namespace

std::string PoolProblem(const std::vector<int>& numbers) {
  for (const int number : numbers) {
    if (number < 1 || number > kHighestNumber) {
      return "--numbers: " + std::to_string(number) + " is not from 1 to 49";
    }
  }
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  const auto repeated = std::adjacent_find(sorted.begin(), sorted.end());
  if (repeated != sorted.end()) {
    return "--numbers: " + std::to_string(*repeated) + " is given more than once";
  }
  const int count = static_cast<int>(numbers.size());
  if (count < kFewestPoolNumbers || count > kMostPoolNumbers) {
    return "--numbers: " + std::to_string(count) + (count == 1 ? " number" : " numbers") +
           " given; a wheel takes 7 to 30 different numbers";
  }
  return {};
}

Parsed<std::vector<int>> ParsePool(std::string_view text) {
  if (Trimmed(text).empty()) {
    return {{}, "--numbers: no numbers given; a wheel takes 7 to 30 different numbers"};
  }
  std::vector<int> numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (std::string problem = AddItem(text.substr(start, comma - start), numbers);
        !problem.empty()) {
      return {{}, problem};
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (std::string problem = PoolProblem(numbers); !problem.empty()) return {{}, problem};
  std::sort(numbers.begin(), numbers.end());
  return {numbers, {}};
}

std::string GuaranteeProblem(const Guarantee& guarantee) {
  const std::string named = "--guarantee " + std::to_string(guarantee.hold) + "if" +
                            std::to_string(guarantee.drawn) + ": ";
  if (guarantee.drawn > kNumbersPerDraw || guarantee.drawn < 1) {
    return named + "M is from T to 6, the numbers of a draw";
  }
  if (guarantee.hold > guarantee.drawn) {
    return named + "cannot hold, a ticket cannot hold more drawn numbers than M";
  }
  if (guarantee.hold < kLowestHold) return named + "T is from 2 to 6";
  return {};
}

Parsed<Guarantee> ParseGuarantee(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  std::string lower(trimmed);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t word = lower.find("if");
  const std::string form =
      "--guarantee: " + Quoted(trimmed) + " is not of the form TifM, such as 3if6";
  if (word == std::string::npos) return {{}, form};
  const std::string_view view(lower);
  const auto hold = WholeNumber<int>(Trimmed(view.substr(0, word)));
  const auto drawn = WholeNumber<int>(Trimmed(view.substr(word + 2)));
  if (!hold || !drawn) return {{}, form};
  const Guarantee guarantee{*hold, *drawn};
  if (std::string problem = GuaranteeProblem(guarantee); !problem.empty()) return {{}, problem};
  return {guarantee, {}};
}

Parsed<int> ParseWheelSeconds(std::string_view text) {
  const auto seconds = WholeNumber<int>(Trimmed(text));
  if (!seconds || *seconds < 1 || *seconds > kMostSeconds) {
    return {{}, "--seconds: " + Quoted(text) + " is not a whole number of seconds from 1 to 3600"};
  }
  return {*seconds, {}};
}

Parsed<std::uint64_t> ParseWheelSeed(std::string_view text) {
  const auto seed = WholeNumber<std::uint64_t>(Trimmed(text));
  if (!seed) {
    return {{},
            "--seed: " + Quoted(text) + " is not a whole number from 0 to " +
                std::to_string(std::numeric_limits<std::uint64_t>::max())};
  }
  return {*seed, {}};
}

std::string GuaranteeText(const Guarantee& guarantee) {
  return std::to_string(guarantee.hold) + " if " + std::to_string(guarantee.drawn);
}

}  // namespace lotto::wheel
