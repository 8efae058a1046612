// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog templates: caption, position relative to the owner and size in dialog units, and the
// controls. A horizontal dialog unit is a quarter of the font's average character width, a
// vertical one an eighth of its height; the backend converts with the font in use.

#include <string>
#include <vector>

namespace lotto {

enum class DialogControlKind { Text, CentredText, Icon, OkButton, BlackFrame };

struct DialogControl {
  DialogControlKind kind = DialogControlKind::Text;
  std::string text;  // the icon's resource name for an icon
  int x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  std::string name;
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<DialogControl> controls;
};

inline constexpr int kDialogOkId = 1;

}  // namespace lotto
