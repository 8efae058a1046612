#pragma once
// The rows of a draw file once its layout is known: each row's date and six numbers read from
// their columns and checked (a real day, six different whole numbers 1 to 49), the dates held
// to one direction through the file, and the row added to the file's rows, or the fault with
// its line. Nothing of a row with a fault is added.

#include <optional>

#include "data/draw_file_reader.h"
#include "data/reader/dialect.h"
#include "data/reader/header.h"

namespace lotto::reader {

class RowReader {
 public:
  explicit RowReader(DateOrder order) : order_(order) {}

  // The row of the fields added to file.rows, or its fault.
  std::optional<DrawFileError> Read(const Fields& fields, const ColumnLayout& layout,
                                    char separator, int line, DrawFile& file);

 private:
  std::optional<DrawFileError> ReadDateField(std::string_view text, int line, CivilDate& date);

  DateOrder order_;
  DateOrder slashOrder_ = DateOrder::Unknown;  // of the first date with slashes read alone
  int slashOrderLine_ = 0;
};

}  // namespace lotto::reader
