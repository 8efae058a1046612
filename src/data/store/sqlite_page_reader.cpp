// SPDX-License-Identifier: GPL-3.0-or-later
// The page reader: the layout of b-tree pages, the page size found from the pages, the freelist,
// the trees from their roots, and the cells of table leaf pages with their overflow chains.
#include "data/store/sqlite_page_reader.h"

#include <algorithm>
#include <cstdio>

namespace lotto {
namespace {

// Pages past the end of the file that are listed as missing, at most: a header that claims
// more cannot make the reader hold more than this.
constexpr std::size_t kMostMissingPages = 65536;
// Fragmented free bytes a b-tree page may have.
constexpr std::uint8_t kMostFragmentedBytes = 60;

std::uint32_t Be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

std::uint16_t Be16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

bool IsBtree(PageKind kind) {
  switch (kind) {
    case PageKind::TableInterior:
    case PageKind::TableLeaf:
    case PageKind::IndexInterior:
    case PageKind::IndexLeaf:
      return true;
    case PageKind::Overflow:
    case PageKind::FreelistTrunk:
    case PageKind::FreelistLeaf:
    case PageKind::PointerMap:
    case PageKind::Unreadable:
    case PageKind::Missing:
      return false;
  }
  return false;
}

bool IsInterior(PageKind kind) {
  return kind == PageKind::TableInterior || kind == PageKind::IndexInterior;
}

std::optional<PageKind> KindOfType(std::uint8_t type) {
  switch (type) {
    case 2:
      return PageKind::IndexInterior;
    case 5:
      return PageKind::TableInterior;
    case 10:
      return PageKind::IndexLeaf;
    case 13:
      return PageKind::TableLeaf;
    default:
      return std::nullopt;
  }
}

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

// The header of a b-tree page, checked against the page's size.
struct BtreeLayout {
  PageKind kind = PageKind::Unreadable;
  std::size_t pointers = 0;  // where the cell pointer array starts
  std::uint16_t cellCount = 0;
  std::uint16_t firstFreeblock = 0;
  std::uint32_t contentStart = 0;
  std::uint8_t fragmentedBytes = 0;
  std::uint32_t rightChild = 0;
  std::size_t PointersEnd() const { return pointers + 2 * std::size_t{cellCount}; }
};

struct LayoutResult {
  std::optional<BtreeLayout> layout;
  std::string problem;
};

LayoutResult ReadLayout(std::span<const std::uint8_t> page, std::uint32_t number,
                        std::uint32_t usable) {
  const std::size_t start = number == 1 ? kSqliteHeaderSize : 0;
  const auto kind = KindOfType(page[start]);
  if (!kind) {
    if (std::all_of(page.begin() + static_cast<std::ptrdiff_t>(start), page.end(),
                    [](std::uint8_t byte) { return byte == 0; })) {
      return {std::nullopt, "it holds only zeros"};
    }
    return {std::nullopt, "its first byte, " + Hex(page[start]) + ", is no b-tree page type"};
  }
  BtreeLayout layout;
  layout.kind = *kind;
  layout.pointers = start + (IsInterior(*kind) ? 12 : 8);
  layout.cellCount = Be16(page, start + 3);
  layout.firstFreeblock = Be16(page, start + 1);
  const std::uint32_t contentField = Be16(page, start + 5);
  const std::uint32_t contentStart = contentField == 0 ? kSqliteMaxPageSize : contentField;
  layout.contentStart = contentStart;
  layout.fragmentedBytes = page[start + 7];
  if (IsInterior(*kind)) layout.rightChild = Be32(page, start + 8);
  if (layout.PointersEnd() > usable) {
    return {std::nullopt, "its " + std::to_string(layout.cellCount) + " cells cannot fit in it"};
  }
  if (contentStart < layout.PointersEnd() || contentStart > usable) {
    return {std::nullopt, "its cell content area starts at " + std::to_string(contentStart) +
                              ", outside the page"};
  }
  if (layout.fragmentedBytes > kMostFragmentedBytes) {
    return {std::nullopt,
            "it claims " + std::to_string(layout.fragmentedBytes) + " fragmented bytes"};
  }
  return {layout, {}};
}

// Every cell pointer lies in the cell area: the page size that makes this hold for the most
// pages is the file's.
bool PointersSound(std::span<const std::uint8_t> page, const BtreeLayout& layout,
                   std::uint32_t usable) {
  for (std::size_t slot = layout.pointers; slot < layout.PointersEnd(); slot += 2) {
    const std::uint16_t pointer = Be16(page, slot);
    if (pointer < layout.PointersEnd() || pointer >= usable) return false;
  }
  return true;
}

std::optional<std::uint32_t> FoundPageSize(std::span<const std::uint8_t> file) {
  std::uint32_t best = 0;
  std::size_t bestScore = 0;
  for (std::uint32_t size = kSqliteMinPageSize; size <= kSqliteMaxPageSize; size *= 2) {
    std::size_t score = 0;
    for (std::size_t n = 1; n * size <= file.size(); ++n) {
      const auto page = file.subspan((n - 1) * size, size);
      const auto result = ReadLayout(page, static_cast<std::uint32_t>(n), size);
      if (result.layout && PointersSound(page, *result.layout, size)) ++score;
    }
    if (score > bestScore) {
      best = size;
      bestScore = score;
    }
  }
  if (bestScore == 0) return std::nullopt;
  return best;
}

// The free space chain of a b-tree page; a problem when it leaves the page or runs backwards.
std::string ReadFreeblocks(std::span<const std::uint8_t> page, const BtreeLayout& layout,
                           std::uint32_t usable, std::vector<PageInfo::Freeblock>& out) {
  std::uint32_t at = layout.firstFreeblock;
  while (at != 0) {
    const bool ahead = out.empty() || at >= std::uint32_t{out.back().offset} + out.back().size;
    if (at < layout.PointersEnd() || at + 4 > usable || !ahead) {
      return "its chain of free space is broken at offset " + std::to_string(at);
    }
    const std::uint16_t size = Be16(page, at + 2);
    if (size < 4 || at + size > usable) {
      return "its chain of free space is broken at offset " + std::to_string(at);
    }
    out.push_back({static_cast<std::uint16_t>(at), size});
    at = Be16(page, at);
  }
  return {};
}

// The most of a payload that a table leaf cell keeps in its page, and an index cell.
std::uint64_t MostInTableLeaf(std::uint32_t usable) { return usable - 35; }
std::uint64_t MostInIndex(std::uint32_t usable) {
  return (std::uint64_t{usable} - 12) * 64 / 255 - 23;
}

// The bytes of a payload of `total` bytes kept in its cell when it may keep `most`; the rest
// overflows.
std::uint64_t LocalPayload(std::uint64_t total, std::uint32_t usable, std::uint64_t most) {
  if (total <= most) return total;
  const std::uint64_t least = (std::uint64_t{usable} - 12) * 32 / 255 - 23;
  const std::uint64_t local = least + (total - least) % (usable - 4);
  return local <= most ? local : least;
}

bool InFreeSpace(const PageInfo& info, std::size_t offset, std::size_t size) {
  return std::any_of(info.freeblocks.begin(), info.freeblocks.end(), [&](const auto& block) {
    return offset < std::size_t{block.offset} + block.size && block.offset < offset + size;
  });
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

SqlitePageReader::SqlitePageReader(std::vector<std::uint8_t> file)
    : file_(std::move(file)), header_(ReadSqliteHeader(file_)) {
  if (header_.readable) {
    pageSize_ = header_.pageSize;
  } else if (auto found = FoundPageSize(file_)) {
    pageSize_ = *found;
    pageSizeFound_ = true;
  } else {
    return;
  }
  pagesInFile_ = static_cast<std::uint32_t>(file_.size() / pageSize_);
  std::size_t count = (file_.size() + pageSize_ - 1) / pageSize_;
  if (header_.pageCount > count) {
    count = std::min<std::size_t>(header_.pageCount, pagesInFile_ + kMostMissingPages);
  }
  pages_.resize(count);
  ClassifyPages();
  MarkFreelist();
  MarkPointerMaps();
  MarkOverflowChains();
  WalkTree(1);
  ReadSchema();
  for (const SchemaEntry& entry : schema_) WalkTree(entry.rootPage);
  LinkOrphanChildren();
}

std::span<const std::uint8_t> SqlitePageReader::PageBytes(std::uint32_t number) const {
  if (number < 1 || number > pagesInFile_) return {};
  return std::span(file_).subspan(std::size_t{number - 1} * pageSize_, pageSize_);
}

void SqlitePageReader::ClassifyPages() {
  for (std::uint32_t number = 1; number <= PageCount(); ++number) {
    PageInfo& info = pages_[number - 1];
    if (number > pagesInFile_) {
      const std::size_t start = std::size_t{number - 1} * pageSize_;
      if (start < file_.size()) {
        info.problem = "it is cut short: the file ends " + std::to_string(file_.size() - start) +
                       " bytes into it";
      } else {
        info.kind = PageKind::Missing;
        info.problem = "it is past the end of the file";
      }
      continue;
    }
    const auto bytes = PageBytes(number);
    const auto result = ReadLayout(bytes, number, UsableSize());
    if (!result.layout) {
      info.problem = result.problem;
      continue;
    }
    info.kind = result.layout->kind;
    info.cellCount = result.layout->cellCount;
    info.problem = ReadFreeblocks(bytes, *result.layout, UsableSize(), info.freeblocks);
    info.unusedBytes = result.layout->contentStart -
                       static_cast<std::uint32_t>(result.layout->PointersEnd()) +
                       result.layout->fragmentedBytes;
    for (const auto& block : info.freeblocks) info.unusedBytes += block.size;
  }
}

void SqlitePageReader::MarkFreelist() {
  if (!header_.readable) return;
  std::uint32_t trunk = header_.firstFreelistTrunk;
  const std::uint32_t mostLeaves = UsableSize() / 4 - 2;
  for (std::uint32_t seen = 0; trunk >= 2 && trunk <= pagesInFile_ && seen < pagesInFile_; ++seen) {
    PageInfo& info = pages_[trunk - 1];
    if (IsBtree(info.kind) || info.kind == PageKind::FreelistTrunk) return;
    info.kind = PageKind::FreelistTrunk;
    info.problem.clear();
    const auto bytes = PageBytes(trunk);
    const std::uint32_t leaves = std::min(Be32(bytes, 4), mostLeaves);
    for (std::uint32_t i = 0; i < leaves; ++i) {
      const std::uint32_t leaf = Be32(bytes, 8 + 4 * std::size_t{i});
      if (leaf < 2 || leaf > pagesInFile_) continue;
      PageInfo& leafInfo = pages_[leaf - 1];
      if (IsBtree(leafInfo.kind)) {
        leafInfo.onFreelist = true;
      } else if (leafInfo.kind == PageKind::Unreadable) {
        leafInfo.kind = PageKind::FreelistLeaf;
        leafInfo.problem.clear();
      }
    }
    trunk = Be32(bytes, 0);
  }
}

void SqlitePageReader::MarkPointerMaps() {
  if (!header_.readable || header_.largestRootPage == 0) return;
  const std::uint32_t step = UsableSize() / 5 + 1;
  for (std::uint32_t number = 2; number <= pagesInFile_; number += step) {
    PageInfo& info = pages_[number - 1];
    info = PageInfo{};
    info.kind = PageKind::PointerMap;
  }
}

void SqlitePageReader::MarkOverflowChains() {
  const auto mark = [this](const LeafCell& cell) {
    if (!cell.Decoded()) return;
    for (std::uint32_t page : cell.overflowPages) {
      PageInfo& info = pages_[page - 1];
      info.kind = PageKind::Overflow;
      info.problem.clear();
    }
  };
  ForEachLeafCell(mark);
  for (std::uint32_t page = 1; page <= pagesInFile_; ++page) {
    const PageKind kind = pages_[page - 1].kind;
    if (kind == PageKind::IndexLeaf || kind == PageKind::IndexInterior) {
      for (std::uint16_t cell = 0; cell < pages_[page - 1].cellCount; ++cell) {
        mark(IndexCellChain(page, cell));
      }
    }
  }
}

// An index cell's overflow chain, in a cell of its own (its values are not decoded).
LeafCell SqlitePageReader::IndexCellChain(std::uint32_t page, std::uint16_t index) const {
  LeafCell cell;
  const auto bytes = PageBytes(page);
  const BtreeLayout layout = *ReadLayout(bytes, page, UsableSize()).layout;
  const std::uint32_t usable = UsableSize();
  const std::size_t pointer = Be16(bytes, layout.pointers + 2 * std::size_t{index});
  const std::size_t start = pointer + (layout.kind == PageKind::IndexInterior ? 4 : 0);
  cell.problem = "no overflow";
  if (pointer < layout.PointersEnd() || start >= usable) return cell;
  const auto payloadSize = ReadVarint(bytes.subspan(start, usable - start));
  if (!payloadSize) return cell;
  const std::uint64_t total = payloadSize->value;
  const std::uint64_t local = LocalPayload(total, usable, MostInIndex(usable));
  const std::uint64_t link = start + payloadSize->length + local;
  if (local == total || link + 4 > usable) return cell;
  std::vector<std::uint8_t> payload;
  cell.problem = ReadOverflow(Be32(bytes, link), total - local, cell, payload);
  return cell;
}

std::vector<std::pair<std::uint32_t, RowIdBounds>> SqlitePageReader::ChildrenOf(
    std::uint32_t page) const {
  std::vector<std::pair<std::uint32_t, RowIdBounds>> children;
  const PageInfo& info = pages_[page - 1];
  if (!IsInterior(info.kind) || info.onFreelist) return children;
  const auto bytes = PageBytes(page);
  const BtreeLayout layout = *ReadLayout(bytes, page, UsableSize()).layout;
  const bool table = info.kind == PageKind::TableInterior;
  const auto add = [&](std::uint32_t child, RowIdBounds rows) {
    if (child >= 2 && child <= PageCount() && child != page) {
      children.emplace_back(child, table ? rows : RowIdBounds{});
    }
  };
  std::optional<std::int64_t> above = info.rows.above;
  for (std::size_t slot = layout.pointers; slot < layout.PointersEnd(); slot += 2) {
    const std::size_t pointer = Be16(bytes, slot);
    if (pointer < layout.PointersEnd() || pointer + 4 > UsableSize()) continue;
    const auto key = ReadVarint(bytes.subspan(pointer + 4, UsableSize() - pointer - 4));
    if (!key) continue;
    const auto rowId = static_cast<std::int64_t>(key->value);
    add(Be32(bytes, pointer), {above, rowId});
    above = rowId;
  }
  add(layout.rightChild, {above, info.rows.upTo});
  return children;
}

void SqlitePageReader::WalkTree(std::uint32_t root) {
  if (root < 1 || root > PageCount() || pages_[root - 1].tree != 0) return;
  pages_[root - 1].tree = root;
  std::vector<std::uint32_t> stack{root};
  while (!stack.empty()) {
    const std::uint32_t page = stack.back();
    stack.pop_back();
    for (const auto& [child, rows] : ChildrenOf(page)) {
      PageInfo& info = pages_[child - 1];
      if (info.tree != 0) continue;
      info.tree = root;
      info.parent = page;
      info.rows = rows;
      stack.push_back(child);
    }
  }
}

void SqlitePageReader::LinkOrphanChildren() {
  for (std::uint32_t page = 1; page <= PageCount(); ++page) {
    if (pages_[page - 1].tree != 0) continue;
    for (const auto& [child, rows] : ChildrenOf(page)) {
      PageInfo& info = pages_[child - 1];
      if (info.tree != 0 || info.parent != 0) continue;
      info.parent = page;
      info.rows = rows;
    }
  }
}

void SqlitePageReader::ReadSchema() {
  const auto text = [](const SqliteValue& value) { return value.type == SqliteValueType::Text; };
  for (std::uint32_t page = 1; page <= PageCount(); ++page) {
    if (pages_[page - 1].tree != 1 || pages_[page - 1].kind != PageKind::TableLeaf) continue;
    VisitPageCells(page, [&](const LeafCell& cell) {
      const auto& v = cell.values;
      if (!cell.Decoded() || v.size() != 5 || !text(v[0]) || !text(v[1]) || !text(v[2]) ||
          v[3].type != SqliteValueType::Integer || v[3].integer < 0 || v[3].integer > PageCount()) {
        return;
      }
      schema_.push_back({v[0].bytes, v[1].bytes, v[2].bytes,
                         static_cast<std::uint32_t>(v[3].integer), text(v[4]) ? v[4].bytes : ""});
    });
  }
}

std::optional<std::uint32_t> SqlitePageReader::RootOf(std::string_view table) const {
  for (const SchemaEntry& entry : schema_) {
    if (entry.type == "table" && EqualIgnoringCase(entry.name, table) && entry.rootPage >= 1) {
      return entry.rootPage;
    }
  }
  return std::nullopt;
}

void SqlitePageReader::ForEachLeafCell(const std::function<void(const LeafCell&)>& visit) const {
  for (std::uint32_t page = 1; page <= PageCount(); ++page) {
    if (pages_[page - 1].kind == PageKind::TableLeaf) VisitPageCells(page, visit);
  }
}

void SqlitePageReader::VisitPageCells(std::uint32_t page,
                                      const std::function<void(const LeafCell&)>& visit) const {
  for (std::uint16_t cell = 0; cell < pages_[page - 1].cellCount; ++cell) {
    visit(DecodeLeafCell(page, cell));
  }
}

std::optional<LeafCell> SqlitePageReader::CellAt(CellPlace place) const {
  if (place.page < 1 || place.page > PageCount()) return std::nullopt;
  const PageInfo& info = pages_[place.page - 1];
  if (info.kind != PageKind::TableLeaf || place.cell >= info.cellCount) return std::nullopt;
  return DecodeLeafCell(place.page, place.cell);
}

LeafCell SqlitePageReader::DecodeLeafCell(std::uint32_t page, std::uint16_t index) const {
  LeafCell cell;
  cell.place = {page, index};
  const auto bytes = PageBytes(page);
  const BtreeLayout layout = *ReadLayout(bytes, page, UsableSize()).layout;
  const std::uint32_t usable = UsableSize();
  cell.offset = Be16(bytes, layout.pointers + 2 * std::size_t{index});
  if (cell.offset < layout.PointersEnd() || cell.offset >= usable) {
    cell.problem = "its pointer, " + std::to_string(cell.offset) + ", is outside the cell area";
    return cell;
  }
  const auto area = bytes.subspan(cell.offset, usable - cell.offset);
  const auto payloadSize = ReadVarint(area);
  const auto rowId = payloadSize ? ReadVarint(area.subspan(payloadSize->length)) : std::nullopt;
  if (!rowId) {
    cell.problem = "it runs past the end of the page";
    return cell;
  }
  cell.rowId = static_cast<std::int64_t>(rowId->value);
  const std::size_t head = payloadSize->length + rowId->length;
  const std::uint64_t total = payloadSize->value;
  const std::uint64_t local = LocalPayload(total, usable, MostInTableLeaf(usable));
  const std::uint64_t size = head + local + (local < total ? 4 : 0);
  if (size > area.size()) {
    cell.problem =
        "its payload of " + std::to_string(total) + " bytes runs past the end of the page";
    return cell;
  }
  cell.size = static_cast<std::uint16_t>(size);
  if (InFreeSpace(pages_[page - 1], cell.offset, cell.size)) {
    cell.problem = "it lies in the page's free space";
    return cell;
  }
  std::vector<std::uint8_t> payload(area.begin() + static_cast<std::ptrdiff_t>(head),
                                    area.begin() + static_cast<std::ptrdiff_t>(head + local));
  if (local < total) {
    cell.problem = ReadOverflow(Be32(area, head + local), total - local, cell, payload);
    if (!cell.Decoded()) return cell;
  }
  DecodedRecord record = DecodeRecord(payload);
  cell.problem = std::move(record.problem);
  cell.values = std::move(record.values);
  return cell;
}

std::string SqlitePageReader::ReadOverflow(std::uint32_t first, std::uint64_t remaining,
                                           LeafCell& cell,
                                           std::vector<std::uint8_t>& payload) const {
  const std::uint32_t content = UsableSize() - 4;
  if (remaining > std::uint64_t{pagesInFile_} * content) {
    return "its payload of " + std::to_string(payload.size() + remaining) +
           " bytes is larger than the file";
  }
  std::uint32_t next = first;
  while (remaining > 0) {
    if (next == 0 && !cell.overflowPages.empty()) {
      return "its overflow chain ends at page " + std::to_string(cell.overflowPages.back()) +
             ", short of its payload";
    }
    const std::string where = "page " + std::to_string(next) + " of its overflow chain";
    if (next < 2 || next > PageCount()) return where + " does not exist";
    const PageInfo& info = pages_[next - 1];
    if (info.kind == PageKind::Missing || next > pagesInFile_) {
      return where + " is past the end of the file";
    }
    if (info.kind != PageKind::Unreadable && info.kind != PageKind::Overflow) {
      return where + " is not an overflow page";
    }
    if (std::find(cell.overflowPages.begin(), cell.overflowPages.end(), next) !=
        cell.overflowPages.end()) {
      return where + " comes round again";
    }
    cell.overflowPages.push_back(next);
    const auto bytes = PageBytes(next);
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, content));
    payload.insert(payload.end(), bytes.begin() + 4, bytes.begin() + 4 + take);
    remaining -= take;
    next = Be32(bytes, 0);
  }
  return {};
}

}  // namespace lotto
