// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps the user's files: the data folder of the application's name, which
// both the program and lotto-report use for the saved draws.

#include <QString>
#include <filesystem>

namespace lotto {

// The writable application data folder; empty when the system knows none.
QString ProgramDataFolder();

// The same folder as a path of the file system (in its encoding); empty when none is known.
std::filesystem::path ProgramDataPath();

}  // namespace lotto
