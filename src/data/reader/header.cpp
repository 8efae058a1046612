// SPDX-License-Identifier: GPL-3.0-or-later
// The header names and the layouts made from a header or from a first row.
#include "data/reader/header.h"

#include <algorithm>
#include <optional>

#include "data/reader/date_forms.h"
#include "data/reader/text.h"

namespace lotto::reader {
namespace {

template <std::size_t N>
using Names = std::array<std::string_view, N>;

// Header names, compared after NormalName. The prefixes and suffixes are those that a number
// column's 1 to 6 goes with ("n1", "Number drawn 1", "Z1", "Ball 1", "1. číslo" or "1" alone).
constexpr Names<9> kDateNames = {"date",  "drawdate", "drawingdate",   "dateofdraw", "datum",
                                 "fecha", "data",     "ziehungsdatum", "drawndate"};
constexpr Names<11> kNumberPrefixes = {
    "",  "n",    "num",  "number", "numberdrawn", "drawnnumber", "winningnumber",
    "z", "zahl", "ball", "cislo"};
constexpr Names<1> kNumberSuffixes = {"cislo"};
constexpr Names<8> kBonusNames = {"bonus", "bonusnumber",    "bonusball",  "zusatzzahl",
                                  "zz",    "dodatkovecislo", "additional", "additionalnumber"};
constexpr Names<4> kExtraNames = {"superzahl", "sz", "extra", "extradigit"};
constexpr Names<5> kDrawNumberNames = {"drawnumber", "drawnr", "drawno", "nr", "ziehung"};
constexpr Names<3> kSequenceNames = {"sequencenumber", "sequence", "sequencenr"};
// A prize class: one of these followed by its number, and before or after them what the column
// gives of the class.
constexpr Names<7> kClassWords = {"gewinnklasse", "klasse", "class", "kl", "gk", "rang", "tier"};
constexpr Names<9> kWinnersWords = {"winners",        "winner",  "gewinner",
                                    "anzahl",         "count",   "anzahlgewinner",
                                    "gewinneranzahl", "vyhercu", "pocetvyhercu"};
constexpr Names<9> kPayoutWords = {"payout", "prize",  "quote",      "quoten", "gewinnquote",
                                   "gewinn", "betrag", "auszahlung", "vyhra"};

// The letters of U+00C0 to U+017F without their accents, '*' where there is none.
constexpr std::string_view kLatin1Letters =
    "aaaaaaaceeeeiiiidnooooo*ouuuuy*saaaaaaaceeeeiiiidnooooo*ouuuuy*y";
constexpr std::string_view kLatinExtendedLetters =
    "aaaaaa"
    "cccccccc"
    "dddd"
    "eeeeeeeeee"
    "gggggggg"
    "hhhh"
    "iiiiiiiiii"
    "ii"
    "jj"
    "kkk"
    "llllllllll"
    "nnnnnnnnn"
    "oooooooo"
    "rrrrrr"
    "ssssssss"
    "tttttt"
    "uuuuuuuuuuuu"
    "ww"
    "yyy"
    "zzzzzz"
    "s";
static_assert(kLatin1Letters.size() == 64 && kLatinExtendedLetters.size() == 128);

// The letter of a two-byte UTF-8 character without its accent, or 0.
char PlainLetter(unsigned char lead, unsigned char next) {
  if (lead < 0xC3 || lead > 0xC5 || (next & 0xC0) != 0x80) return 0;
  const unsigned code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
  const char letter =
      code < 0x100 ? kLatin1Letters[code - 0xC0] : kLatinExtendedLetters[code - 0x100];
  return letter == '*' ? 0 : letter;
}

// Lower case, without accents, blanks and the punctuation that header names carry ("Ball_1",
// "Nr.", "1. číslo").
std::string NormalName(std::string_view text) {
  std::string name;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (IsBlank(c) || c == '_' || c == '-' || c == '.' || c == '#' || c == ':') continue;
    const char plain = at + 1 < text.size() ? PlainLetter(static_cast<unsigned char>(c),
                                                          static_cast<unsigned char>(text[at + 1]))
                                            : 0;
    if (plain != 0) {
      name += plain;
      ++at;
    } else {
      name += Lower(c);
    }
  }
  return name;
}

template <std::size_t N>
bool IsIn(const Names<N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The ends of a name that name the draw of the row ("1. tah", "tah 2", "Draw 2", "2nd draw"),
// '#' standing for its digit, 1 or 2.
constexpr Names<5> kDrawMarks = {"#tah", "tah#", "draw#", "#stdraw", "#nddraw"};

// The draw of the row that a name ends by naming, taken off the name; 0 when it names none.
int TakeDrawOf(std::string& name) {
  for (const std::string_view mark : kDrawMarks) {
    if (name.size() < mark.size()) continue;
    const std::string_view end = std::string_view(name).substr(name.size() - mark.size());
    int draw = 0;
    bool fits = true;
    for (std::size_t i = 0; i < mark.size() && fits; ++i) {
      if (mark[i] != '#') {
        fits = end[i] == mark[i];
      } else if (end[i] == '1' || end[i] == '2') {
        draw = end[i] - '0';
      } else {
        fits = false;
      }
    }
    if (fits) {
      name.resize(name.size() - mark.size());
      return draw;
    }
  }
  return 0;
}

// Which of the six numbers a name names, 1 to 6, or 0.
int NumberOf(std::string_view name) {
  std::size_t digits = name.size();
  while (digits > 0 && IsDigit(name[digits - 1])) --digits;
  std::size_t leading = 0;
  while (leading < name.size() && IsDigit(name[leading])) ++leading;
  std::string_view value;
  if (digits < name.size() && IsIn(kNumberPrefixes, name.substr(0, digits))) {
    value = name.substr(digits);
  } else if (leading > 0 && IsIn(kNumberSuffixes, name.substr(leading))) {
    value = name.substr(0, leading);
  }
  int number = 0;
  auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc() || number < 1 || number > kNumbersPerDraw) return 0;
  return number;
}

// The class a prize column names, with what it gives of it, or nothing.
std::optional<ColumnName> PrizeOf(std::string_view name) {
  for (const std::string_view word : kClassWords) {
    for (std::size_t at = name.find(word); at != std::string_view::npos;
         at = name.find(word, at + 1)) {
      std::size_t end = at + word.size();
      while (end < name.size() && IsDigit(name[end])) ++end;
      int number = 0;
      const std::string_view digits = name.substr(at + word.size(), end - at - word.size());
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (digits.empty() || digits.size() > 2 || number < 1 || number > kMaxPrizeClasses) continue;
      const std::string rest = std::string(name.substr(0, at)) + std::string(name.substr(end));
      ColumnName column;
      column.prizeClass = number;
      if (IsIn(kWinnersWords, rest)) column.field = DrawField::Winners;
      if (IsIn(kPayoutWords, rest)) column.field = DrawField::Payout;
      if (column.field != DrawField::None) return column;
    }
  }
  return std::nullopt;
}

bool ReadsAsDate(std::string_view text) {
  return ReadDate(text, DateOrder::DayFirst).kind != DateReading::Kind::NotADate;
}

}  // namespace

ColumnName ReadColumnName(std::string_view header) {
  std::string name = NormalName(header);
  ColumnName column;
  column.draw = TakeDrawOf(name);
  column.number = NumberOf(name);
  if (column.number > 0) return column;
  if (IsIn(kBonusNames, name)) {
    column.field = DrawField::Bonus;
    return column;
  }
  if (column.draw > 0) return ColumnName{};  // a column of one draw that is none of these
  column.date = IsIn(kDateNames, name);
  if (IsIn(kExtraNames, name)) column.field = DrawField::Extra;
  if (IsIn(kDrawNumberNames, name)) column.field = DrawField::DrawNumber;
  if (IsIn(kSequenceNames, name)) column.field = DrawField::Sequence;
  if (column.date || column.field != DrawField::None) return column;
  return PrizeOf(name).value_or(ColumnName{});
}

bool IsHeader(const Fields& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (ReadsAsDate(fields[i])) return false;
  }
  return true;
}

}  // namespace lotto::reader

namespace lotto::reader {
namespace {

std::string NoNumberColumn(int j, int draw) {
  const std::string n = std::to_string(j + 1);
  return "the header names no column for number " + n + (draw == 2 ? " of the second draw" : "") +
         " (N" + n + ", Num" + n + ", Number drawn " + n + ", Z" + n + ", Ball " + n + ", " + n +
         ")";
}

// The columns that a header names, while they are gathered.
struct HeaderColumns {
  std::optional<std::size_t> date;
  std::optional<std::size_t> numbers[kMaxDrawsARow][kNumbersPerDraw];
  bool secondDraw = false;
  ColumnLayout layout;
};

// The column a field's first column becomes; the next ones it is left out.
bool TakeFirst(std::optional<std::size_t>& column, std::size_t i) {
  if (column) return false;
  column = i;
  return true;
}

bool TakePrize(std::vector<PrizeColumns>& prizes, const ColumnName& name, std::size_t i) {
  auto found = std::find_if(prizes.begin(), prizes.end(), [&](const PrizeColumns& prize) {
    return prize.prizeClass == name.prizeClass;
  });
  if (found == prizes.end()) {
    prizes.push_back(PrizeColumns{static_cast<std::uint8_t>(name.prizeClass), {}, {}});
    found = prizes.end() - 1;
  }
  return TakeFirst(name.field == DrawField::Winners ? found->winners : found->payout, i);
}

// Whether the column holds a field of the draws; false for one left out.
bool TakeField(HeaderColumns& columns, const ColumnName& name, std::size_t i) {
  ColumnLayout& layout = columns.layout;
  switch (name.field) {
    case DrawField::Bonus:
      columns.secondDraw = columns.secondDraw || name.draw == 2;
      return TakeFirst(layout.draws[name.draw == 2 ? 1 : 0].bonus, i);
    case DrawField::Extra:
      return TakeFirst(layout.extra, i);
    case DrawField::DrawNumber:
      return TakeFirst(layout.drawNumber, i);
    case DrawField::Sequence:
      return TakeFirst(layout.sequence, i);
    case DrawField::Winners:
    case DrawField::Payout:
      return TakePrize(layout.prizes, name, i);
    case DrawField::None:
      return false;
  }
  return false;  // not reached: every field is handled above
}

// The column's part in the layout, or what is wrong with it.
std::optional<std::string> TakeColumn(HeaderColumns& columns, const Fields& header, std::size_t i) {
  const ColumnName name = ReadColumnName(header[i]);
  if (name.number > 0) {
    const int draw = name.draw == 2 ? 2 : 1;
    columns.secondDraw = columns.secondDraw || draw == 2;
    auto& column = columns.numbers[draw - 1][name.number - 1];
    if (column) {
      return "columns " + std::to_string(*column + 1) + " and " + std::to_string(i + 1) +
             " both name number " + std::to_string(name.number) +
             (draw == 2 ? " of the second draw" : "");
    }
    column = i;
    return std::nullopt;
  }
  if (name.date && TakeFirst(columns.date, i)) return std::nullopt;
  if (header[i].empty()) return std::nullopt;
  const DrawField field = TakeField(columns, name, i) ? name.field : DrawField::None;
  columns.layout.others.push_back(DrawFileColumn{Escaped(header[i]), field});
  return std::nullopt;
}

}  // namespace

LayoutResult LayoutFromHeader(const Fields& header) {
  HeaderColumns columns;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (auto fault = TakeColumn(columns, header, i)) return *fault;
  }
  if (!columns.date) {
    return "neither a date nor a header naming the date column (Date, Draw Date, Datum...) "
           "was found; " +
           std::string(kDateForms);
  }
  ColumnLayout& layout = columns.layout;
  layout.dateColumn = *columns.date;
  layout.drawsARow = columns.secondDraw ? 2 : 1;
  layout.fieldsNeeded = *columns.date + 1;
  for (int draw = 0; draw < layout.drawsARow; ++draw) {
    for (int j = 0; j < kNumbersPerDraw; ++j) {
      const auto& column = columns.numbers[draw][j];
      if (!column) return NoNumberColumn(j, draw + 1);
      layout.draws[draw].numbers[j] = *column;
      if (draw == 0) layout.fieldsNeeded = std::max(layout.fieldsNeeded, *column + 1);
    }
  }
  std::sort(
      layout.prizes.begin(), layout.prizes.end(),
      [](const PrizeColumns& a, const PrizeColumns& b) { return a.prizeClass < b.prizeClass; });
  return std::move(columns.layout);
}

LayoutResult LayoutFromFirstRow(const Fields& row) {
  ColumnLayout layout;
  std::size_t column = 0;
  while (!ReadsAsDate(row[column])) ++column;
  layout.dateColumn = column;
  int found = 0;
  std::vector<bool> used(row.size(), false);
  used[column] = true;
  for (std::size_t i = column + 1; i < row.size() && found < kNumbersPerDraw; ++i) {
    if (WholeNumber(row[i])) {
      layout.draws[0].numbers[found++] = i;
      used[i] = true;
    }
  }
  if (found < kNumbersPerDraw) {
    return "the date is in column " + std::to_string(column + 1) + ", and only " +
           std::to_string(found) + " columns of whole numbers follow it; a draw has six numbers";
  }
  layout.fieldsNeeded = layout.draws[0].numbers[kNumbersPerDraw - 1] + 1;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!used[i]) layout.others.push_back({"column " + std::to_string(i + 1), DrawField::None});
  }
  return layout;
}

}  // namespace lotto::reader
