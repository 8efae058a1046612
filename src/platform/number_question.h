// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small modal question for whole numbers: a label and a field for each, each field with its
// range and the values it refuses (and why), so that what the user gives is checked before the
// answer comes back. The entry screen asks it for a draw's bonus number and extra digit.

#include <string>
#include <vector>

namespace lotto {

struct NumberField {
  std::string label;  // with a mnemonic, "&Bonus number:"
  int lowest = 0;
  int highest = 0;
  int initial = 0;
  std::vector<int> refused;   // values in the range that are not accepted
  std::string refusedReason;  // shown while one of them is chosen, "the bonus is one of the six"
};

struct NumberQuestion {
  std::string caption;
  std::string text;  // above the fields
  std::vector<NumberField> fields;
};

// A value the question accepts for every field: each within its range and not refused; the
// index of the first field that fails, or -1.
inline int FirstRefusedField(const NumberQuestion& question, const std::vector<int>& values) {
  for (std::size_t i = 0; i < question.fields.size(); ++i) {
    const NumberField& field = question.fields[i];
    const int value = i < values.size() ? values[i] : field.lowest - 1;
    if (value < field.lowest || value > field.highest) return static_cast<int>(i);
    for (const int refused : field.refused) {
      if (refused == value) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace lotto
