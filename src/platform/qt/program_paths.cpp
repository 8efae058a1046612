// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_paths.h"

#include <QFile>
#include <QStandardPaths>

namespace lotto {

QString ProgramDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::filesystem::path ProgramDataPath() {
  const QString folder = ProgramDataFolder();
  if (folder.isEmpty()) return {};
  return QFile::encodeName(folder).toStdString();
}

}  // namespace lotto
