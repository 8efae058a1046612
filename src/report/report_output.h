// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the report's output goes: standard output, or a file that is written completely or not
// at all (a temporary file beside it, renamed into place once every byte is on disk), so that
// a full disk or an interrupted run never leaves half a table or half an image under the name.

#include <QImage>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "report/csv.h"

namespace lotto {

// The error's reason, or nothing when the bytes were written.
std::optional<std::string> WriteFileAtomically(const std::string& file, std::string_view bytes);
std::optional<std::string> WritePngAtomically(const std::string& file, const QImage& image);

// The bytes to the stream, or to the file when one is named.
std::optional<std::string> WriteOutput(const std::string& file, std::string_view bytes,
                                       std::ostream& out);

// The table's lines to the stream, or to the file when one is named (completely or not at
// all), written a block at a time as its rows are made: the whole text is never held.
std::optional<std::string> WriteRows(const std::string& file, const CsvRows& rows,
                                     std::ostream& out);

}  // namespace lotto
