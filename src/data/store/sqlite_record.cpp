// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest pieces of the SQLite file format that the page reader decodes: the database
// header, variable-length integers and records (a header of serial types, then the values).
// Every length is checked against the bytes there are, as the bytes may be damaged.
#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "data/store/sqlite_page_reader.h"

namespace lotto {
namespace {

constexpr std::array<std::uint8_t, 16> kMagic = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

// Why the fields that fix the page layout are not sound, or nothing when they are.
std::optional<std::string> LayoutProblem(std::span<const std::uint8_t> file,
                                         std::uint32_t pageSize) {
  if (!std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
    return "it does not start with the SQLite magic string";
  }
  if (pageSize < kSqliteMinPageSize || pageSize > kSqliteMaxPageSize ||
      !std::has_single_bit(pageSize)) {
    return "its page size " + std::to_string(pageSize) + " is not a power of two from 512 to 65536";
  }
  // The payload fractions are fixed by the format.
  if (file[21] != 64 || file[22] != 32 || file[23] != 32) {
    return "its payload fractions are not 64, 32 and 32";
  }
  if (pageSize - file[20] < 480) return "it reserves too much of every page";
  return std::nullopt;
}

// The content size of a serial type, or nothing for the reserved types 10 and 11.
std::optional<std::uint64_t> ContentSize(std::uint64_t serialType) {
  constexpr std::array<std::uint64_t, 10> kFixed = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (serialType < kFixed.size()) return kFixed[serialType];
  if (serialType < 12) return std::nullopt;
  return (serialType - 12) / 2;
}

std::int64_t SignedBigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = (bytes[0] & 0x80) != 0 ? ~std::uint64_t{0} : 0;
  for (std::uint8_t byte : bytes) value = (value << 8) | byte;
  return static_cast<std::int64_t>(value);
}

SqliteValue ValueOf(std::uint64_t serialType, std::span<const std::uint8_t> content) {
  SqliteValue value;
  if (serialType == 0) return value;
  if (serialType == 7) {
    std::uint64_t bits = 0;
    for (std::uint8_t byte : content) bits = (bits << 8) | byte;
    value.type = SqliteValueType::Real;
    value.real = std::bit_cast<double>(bits);
  } else if (serialType <= 9) {
    value.type = SqliteValueType::Integer;
    value.integer = serialType == 8 ? 0 : serialType == 9 ? 1 : SignedBigEndian(content);
  } else {
    value.type = serialType % 2 == 0 ? SqliteValueType::Blob : SqliteValueType::Text;
    value.bytes.assign(content.begin(), content.end());
  }
  return value;
}

}  // namespace

SqliteHeader ReadSqliteHeader(std::span<const std::uint8_t> file) {
  SqliteHeader header;
  if (file.size() < kSqliteHeaderSize) {
    header.problem = "the file is shorter than the database header";
    return header;
  }
  const std::uint32_t sizeField = BigEndian(file, 16, 2);
  const std::uint32_t pageSize = sizeField == 1 ? kSqliteMaxPageSize : sizeField;
  if (auto problem = LayoutProblem(file, pageSize)) {
    header.problem = "the database header is unreadable: " + *problem;
    return header;
  }
  header.readable = true;
  header.pageSize = pageSize;
  header.reservedBytes = file[20];
  const std::uint32_t changeCounter = BigEndian(file, 24, 4);
  if (BigEndian(file, 92, 4) == changeCounter) header.pageCount = BigEndian(file, 28, 4);
  header.firstFreelistTrunk = BigEndian(file, 32, 4);
  header.freelistPages = BigEndian(file, 36, 4);
  header.largestRootPage = BigEndian(file, 52, 4);
  header.textEncoding = BigEndian(file, 56, 4);
  header.userVersion = static_cast<std::int32_t>(BigEndian(file, 60, 4));
  header.applicationId = static_cast<std::int32_t>(BigEndian(file, 68, 4));
  return header;
}

std::optional<Varint> ReadVarint(std::span<const std::uint8_t> bytes) {
  Varint varint;
  for (std::size_t i = 0; i < 9; ++i) {
    if (i >= bytes.size()) return std::nullopt;
    const std::uint8_t byte = bytes[i];
    varint.length = i + 1;
    if (i == 8) {
      varint.value = (varint.value << 8) | byte;
      return varint;
    }
    varint.value = (varint.value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) return varint;
  }
  return varint;
}

DecodedRecord DecodeRecord(std::span<const std::uint8_t> payload) {
  DecodedRecord record;
  const auto headerSize = ReadVarint(payload);
  if (!headerSize || headerSize->value < headerSize->length || headerSize->value > payload.size()) {
    record.problem = "its record header does not fit in its payload";
    return record;
  }
  std::vector<std::uint64_t> types;
  std::size_t at = headerSize->length;
  std::uint64_t bodySize = 0;
  while (at < headerSize->value) {
    const auto type = ReadVarint(payload.subspan(at, headerSize->value - at));
    const auto size = type ? ContentSize(type->value) : std::nullopt;
    if (!size) {
      record.problem =
          type ? "its record holds the reserved serial type " + std::to_string(type->value)
               : "its record header ends inside a serial type";
      return record;
    }
    if (*size > payload.size() - bodySize) {
      record.problem = "its record's values run past its payload";
      return record;
    }
    types.push_back(type->value);
    bodySize += *size;
    at += type->length;
  }
  if (bodySize != payload.size() - headerSize->value) {
    record.problem = "its record's values take " + std::to_string(bodySize) + " bytes, its body " +
                     std::to_string(payload.size() - headerSize->value);
    return record;
  }
  record.values.reserve(types.size());
  for (std::uint64_t type : types) {
    const std::size_t size = *ContentSize(type);
    record.values.push_back(ValueOf(type, payload.subspan(at, size)));
    at += size;
  }
  return record;
}

}  // namespace lotto
