// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_output.h"

#include <QSaveFile>
#include <optional>

namespace lotto {
namespace {

QString FileName(const std::string& file) { return QString::fromLocal8Bit(file.c_str()); }

std::optional<std::string> Failure(const QSaveFile& saveFile) {
  return saveFile.errorString().toStdString();
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& file, std::string_view bytes) {
  QSaveFile saveFile(FileName(file));
  if (!saveFile.open(QIODevice::WriteOnly)) return Failure(saveFile);
  const auto size = static_cast<qint64>(bytes.size());
  if (saveFile.write(bytes.data(), size) != size) return Failure(saveFile);
  if (!saveFile.commit()) return Failure(saveFile);
  return std::nullopt;
}

std::optional<std::string> WritePngAtomically(const std::string& file, const QImage& image) {
  QSaveFile saveFile(FileName(file));
  if (!saveFile.open(QIODevice::WriteOnly)) return Failure(saveFile);
  if (!image.save(&saveFile, "PNG")) {
    saveFile.cancelWriting();
    return saveFile.error() != QFileDevice::NoError ? Failure(saveFile)
                                                    : std::string("the image could not be encoded");
  }
  if (!saveFile.commit()) return Failure(saveFile);
  return std::nullopt;
}

std::optional<std::string> WriteOutput(const std::string& file, std::string_view bytes,
                                       std::ostream& out) {
  if (!file.empty()) return WriteFileAtomically(file, bytes);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) return std::string("standard output could not be written");
  return std::nullopt;
}

std::optional<std::string> WriteRows(const std::string& file, const CsvRows& rows,
                                     std::ostream& out) {
  // Blocks of this size keep the writes few and the memory small.
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::optional<QSaveFile> saveFile;
  if (!file.empty()) {
    saveFile.emplace(FileName(file));
    if (!saveFile->open(QIODevice::WriteOnly)) return Failure(*saveFile);
  }
  CsvWriter block;
  const auto flush = [&]() -> bool {
    const std::string_view text = block.Text();
    const auto size = static_cast<qint64>(text.size());
    if (saveFile) {
      if (saveFile->write(text.data(), size) != size) return false;
    } else {
      out.write(text.data(), static_cast<std::streamsize>(size));
      if (!out) return false;
    }
    block.Clear();
    return true;
  };
  const auto failed = [&]() -> std::optional<std::string> {
    if (saveFile) return Failure(*saveFile);  // the file under its name is left as it was
    return std::string("standard output could not be written");
  };
  block.Line(rows.header);
  for (int i = 0; i < rows.count; ++i) {
    block.Line(rows, i);
    if (block.Text().size() >= kBlock && !flush()) return failed();
  }
  if (!flush()) return failed();
  if (saveFile) {
    if (!saveFile->commit()) return Failure(*saveFile);
    return std::nullopt;
  }
  out.flush();
  if (!out) return failed();
  return std::nullopt;
}

}  // namespace lotto
