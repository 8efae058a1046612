// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/desktop_shell.h"

#include <QMessageBox>
#include <QString>
#include <utility>

namespace lotto {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DesktopShell::DesktopShell(TAnalyzerApp& app, QWidget* dialogParent)
    : app_(app), dialogParent_(dialogParent) {}

void DesktopShell::AddCommand(int id, std::function<void()> action) {
  commands_[id] = std::move(action);
}

bool DesktopShell::RunCommand(int id) {
  const auto command = commands_.find(id);
  if (command == commands_.end()) return false;
  command->second();
  return true;
}

void DesktopShell::Inform(std::string_view caption, std::string_view text) const {
  QMessageBox::information(dialogParent_, Text(caption), Text(text));
}

void DesktopShell::Warn(std::string_view caption, std::string_view text) const {
  QMessageBox::warning(dialogParent_, Text(caption), Text(text));
}

}  // namespace lotto
