#include "report/report_output.h"

#include <QSaveFile>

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

}  // namespace lotto
