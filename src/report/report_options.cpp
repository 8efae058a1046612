#include "report/report_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>

#include "analysis/backtest.h"
#include "analysis/ticket_check.h"
#include "app/screen_registry.h"
#include "data/draw.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

enum OptionBit : unsigned {
  kNumberOption = 1u << 0,
  kPeriodOption = 1u << 1,
  kIndexOption = 1u << 2,
  kFromOption = 1u << 3,
  kToOption = 1u << 4,
};

struct SubcommandInfo {
  Subcommand id;
  std::string_view name;
  unsigned options;
  std::string_view usage;
  std::string_view text;  // what it prints, for --help
};

constexpr std::array<SubcommandInfo, 16> kSubcommands{{
    {Subcommand::Frequency, "frequency", kPeriodOption, "frequency [--period 1..5]",
     "How often each number was drawn in a recent period, as the Frequency Analyzer counts it.\n"
     "Rows number,count,expected,z for 1 to 49: the count, the count chance alone gives\n"
     "(draws x 6/49) and how many standard deviations of the binomial count it stands from it.\n"
     "--period 1 to 5: the latest 208, 104, 52, 26 or 12 draws (default 1).\n"},
    {Subcommand::Regression, "regression", kNumberOption, "regression [--number N]",
     "The least-squares trend of one number's drawing frequency, as the Regression Analyzer\n"
     "fits it. Rows period,factor,correlation,determination,frequency for periods 1 to 5: the\n"
     "slope per draw times 1000, r, r squared times 100 and the frequency in percent, with 6\n"
     "decimal places; a field is empty where the screen shows dashes.\n"
     "--number 1 to 49 (default 1).\n"},
    {Subcommand::Conjunction, "conjunction", kNumberOption | kPeriodOption,
     "conjunction [--number N] [--period 1..5]",
     "How often each other number was drawn together with one number, as the Conjunction\n"
     "Analyzer counts it. Rows number,count for the 48 other numbers, then drawn,COUNT: the\n"
     "draws of the period that hold the number.\n"
     "--number 1 to 49 (default 1); --period 1 to 5 (default 1).\n"},
    {Subcommand::Overdue, "overdue", 0, "overdue",
     "The 'OVERDUE' Chart's rating of every number. Rows number,score,rating: the score after\n"
     "the shift that puts the hottest number at 0 (6 decimal places) and the rating its bar\n"
     "shows, 0 to just under 10 (2 decimal places).\n"},
    {Subcommand::Skipping, "skipping", kNumberOption | kPeriodOption,
     "skipping [--number N] [--period 1..6]",
     "The Skipping Habit Table of one number. Rows gap,count for gaps 0 to 98 and 99+ (every\n"
     "gap of 99 draws or more).\n"
     "--number 1 to 49 (default 1); --period 1 to 5 for the latest 208, 104, 52, 26 or 12\n"
     "draws, 6 for every draw since the first (default 1).\n"},
    {Subcommand::Chart, "chart", kToOption, "chart [--to INDEX]",
     "The Frequency Chart: how often each number was drawn from the first draw up to and\n"
     "including draw INDEX (0 = the first draw; default the latest). Rows number,count,\n"
     "expected,z as for frequency.\n"},
    {Subcommand::Trend, "trend", kNumberOption | kFromOption, "trend [--number N] [--from INDEX]",
     "The Trend Graph of one number from draw INDEX (default 0, the first draw) over at most\n"
     "600 draws. Rows x,y: every point of the line in the graph's pixels, from its start at\n"
     "(7, 220).\n"
     "--number 1 to 49 (default 1).\n"},
    {Subcommand::Dates, "dates", kFromOption | kToOption, "dates [--from I] [--to J]",
     "The date of every draw from index I to J, as the date screens write it. The defaults\n"
     "are the whole history and the next draw. Rows index,date.\n"},
    {Subcommand::Export, "export", 0, "export",
     "Every draw of the history. Rows index,date,n1,n2,n3,n4,n5,n6, the numbers in the order\n"
     "they are stored; import reads this format.\n"},
    {Subcommand::Changes, "changes", 0, "changes",
     "The change log of the saved history, oldest first. Rows time,index,old,new: when the\n"
     "draw was saved (UTC), its index, the numbers it replaced (empty for a new draw) and the\n"
     "new numbers, each as a space-separated list. The built-in history has no changes.\n"},
    {Subcommand::Import, "import", 0, "import [--new] [--date-order dmy|mdy] FILE",
     "Reads the draws of FILE, a file of draws as lotteries publish them or as export writes\n"
     "them: a row a draw with its date and six numbers, separated by commas, semicolons or\n"
     "tabs. A first line naming the columns (Date, N1..N6, Ball 1.., Z1..) tells which they\n"
     "are; without it the first date of a row and the six whole numbers after it are taken.\n"
     "Other columns are left out. Dates read as 1997-03-01, 01.03.1997 or March 1, 1997, with\n"
     "or without a weekday; rows oldest first or newest first.\n"
     "Without --new, the draws after the latest stored one are added, each with its date, and\n"
     "a row dated on a stored draw's day must hold that draw's numbers (in any order).\n"
     "--new starts a new saved history from the file alone (at least 208 draws); the history\n"
     "before it is kept aside in a file of its own, whose name is printed.\n"
     "--date-order dmy or mdy: how dates with slashes read (01/03/1997 is March 1 or\n"
     "January 3); without it such a date is an error where both readings are days.\n"
     "Any fault stops the import with its line number, and nothing is written.\n"},
    {Subcommand::Render, "render", kNumberOption | kPeriodOption | kIndexOption,
     "render SCREEN -o FILE.png [--number N] [--period P] [--index I] [--window]",
     "Draws one screen as the program shows it and writes its client area as a PNG image.\n"
     "SCREEN is one of main, frequency, regression, conjunction, overdue, patterns, skipping,\n"
     "random, chart-date, entry-date, graph-date, chart, trend, entry. --number picks the\n"
     "tested number (regression, conjunction, patterns, skipping, trend), --period the period\n"
     "(frequency, conjunction 1 to 5; skipping 1 to 6) and --index the selected draw of the\n"
     "date screens and the screens they open (chart-date, graph-date, chart, trend: 0 to the\n"
     "latest; entry-date, entry: the latest 208 draws and the next one). --window draws the\n"
     "whole window, menu bar and push buttons included, instead of the client area alone.\n"},
    {Subcommand::Check, "check", kFromOption | kToOption,
     "check N1 N2 N3 N4 N5 N6 [--from INDEX] [--to INDEX] [--summary]",
     "Checks a ticket of six different numbers 1 to 49 against the draws from index --from to\n"
     "--to (default every draw). Rows index,date,shared,shared_numbers: every draw that shares\n"
     "three or more numbers with the ticket, the shared numbers separated by spaces. With\n"
     "--summary instead rows shared,seen,expected for 3 to 6 shared numbers: how many draws\n"
     "shared that many and how many chance gives (draws x C(6,k) C(43,6-k) / C(49,6)).\n"},
    {Subcommand::Randomness, "randomness", kPeriodOption, "randomness [--period 1..6]",
     "Tests whether the draws behave like fair draws. Rows test,statistic,df,p_value,reading:\n"
     "counts (the 49 numbers' counts against equal chances), pairs (the 1176 pairs drawn\n"
     "together against their expected count), gaps (the draws skipped between two drawings of\n"
     "a number, pooled, against the geometric law with p = 6/49, bins merged until each\n"
     "expects 5) and successive (the numbers each draw shares with the one before against the\n"
     "hypergeometric law). Each statistic is chi-square with df degrees of freedom; the reading\n"
     "is \"evidence against fair draws\" when p_value is below 0.05, else \"no evidence against\n"
     "fair draws\". Fields are empty when the draws are too few for a test.\n"
     "--period 1 to 5: the latest 208, 104, 52, 26 or 12 draws; 6: every draw (default 6).\n"},
    {Subcommand::Backtest, "backtest", kPeriodOption | kFromOption,
     "backtest [--hint NAME] [--period 1..5] [--from INDEX]",
     "Measures whether a screen's hint beats chance. Before each draw t from --from on\n"
     "(default 208, the 209th draw; the earliest allowed), the six numbers the hint ranks\n"
     "highest from the draws before t only; ties in a ranking go to the lower number. NAME:\n"
     "frequency (most drawn in the period), overdue (highest 'OVERDUE' rating), regression\n"
     "(highest Reg.Factor in the period), skipping (longest open gap since last drawn) or\n"
     "random (a random set from a fixed seed); every hint when --hint is not given. The\n"
     "period before t is the latest 208, 104, 52, 26 or 12 draws (--period 1 to 5, default 1);\n"
     "only frequency and regression use it. Rows hint,period,draws,mean,low95,high95,shared3,\n"
     "shared4,shared5,shared6,chance_mean,reading: the mean number of shared numbers a draw\n"
     "with its 95 % interval, how many draws shared 3 to 6, chance's mean 36/49 and whether\n"
     "the interval lies above chance, below it, or holds it (\"no better than chance\").\n"},
    {Subcommand::Recover, "recover", 0, "recover FILE -o OUT.csv",
     "Reads the draws of a saved history FILE that the program cannot use (damaged, or written\n"
     "by another version) without changing it, and writes every draw it can read, from the\n"
     "first up to the first missing or bad row, in the format of export to OUT.csv. It says\n"
     "how many draws it wrote and which rows it left out and why; import --new OUT.csv then\n"
     "starts a saved history from them.\n"},
}};

constexpr const char* kSharedOptionsHelp =
    "Options of every subcommand:\n"
    "  --history FILE  work on the saved history in FILE\n"
    "  --builtin       work on the built-in history even when a saved one exists\n"
    "  -o FILE         write the output to FILE (completely, or not at all) instead of\n"
    "                  standard output\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "Without --history or --builtin the history is the program's own: the draws you saved,\n"
    "or the built-in ones when you have saved none.\n"
    "Exit codes: 0 done, 1 a data error (an unusable history file, a bad import), 2 a bad\n"
    "option.\n";

const SubcommandInfo& InfoOf(Subcommand subcommand) {
  for (const SubcommandInfo& info : kSubcommands) {
    if (info.id == subcommand) return info;
  }
  return kSubcommands.front();  // not reached: every subcommand has its row
}

// The screens in the order render lists them: those of the latest draws, the date screens, then
// the screens the date screens open.
std::vector<ScreenStateId> RenderOrder() {
  std::vector<ScreenStateId> screens;
  for (int group = 0; group < 3; ++group) {
    for (const ScreenRow& row : kScreenRegistry) {
      const int rowGroup = row.openedFrom != ss_Main ? 2 : row.draw != DrawChoice::None ? 1 : 0;
      if (rowGroup == group) screens.push_back(row.state);
    }
  }
  return screens;
}

// The options render takes for a screen: what a user can select on it.
unsigned RenderOptionsOf(ScreenStateId screen) {
  const ScreenRow& row = ScreenOf(screen);
  return (row.takesNumber ? kNumberOption : 0u) | (row.lastPeriod > 0 ? kPeriodOption : 0u) |
         (row.draw != DrawChoice::None ? kIndexOption : 0u);
}

std::string ScreenList() {
  std::string list;
  for (ScreenStateId screen : RenderOrder()) {
    if (!list.empty()) list += ", ";
    list += ScreenOf(screen).renderName;
  }
  return list;
}

std::string SubcommandList() {
  std::string list;
  for (const SubcommandInfo& info : kSubcommands) {
    if (!list.empty()) list += ", ";
    list += info.name;
  }
  return list;
}

ReportError Usage(std::string message) { return ReportError{kExitUsageError, std::move(message)}; }

std::string HintList() {
  std::string list = "one of";
  for (Hint hint : kHints)
    list += (hint == kHints.front() ? " " : ", ") + std::string(HintName(hint));
  return list;
}

std::optional<ReportError> CheckTicketNumbers(const std::vector<int>& numbers) {
  if (numbers.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return Usage("check needs the six numbers of a ticket, " + std::to_string(numbers.size()) +
                 " given");
  }
  Ticket ticket{};
  std::copy(numbers.begin(), numbers.end(), ticket.begin());
  std::string problem = TicketProblem(ticket);
  if (!problem.empty()) return Usage(problem + "; a ticket holds six different numbers 1 to 49");
  return std::nullopt;
}

std::string RangeText(int first, int last) {
  return "the allowed range is " + std::to_string(first) + " to " + std::to_string(last);
}

// A whole number in decimal, the whole text; one beyond int is pinned to int's limits so that
// the range check names it.
std::optional<int> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
  if (error != std::errc()) return std::nullopt;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

struct ValueOption {
  std::string_view name;
  OptionBit bit;
  std::optional<int> ReportOptions::*field;
};

constexpr std::array<ValueOption, 5> kValueOptions{{
    {"--number", kNumberOption, &ReportOptions::number},
    {"--period", kPeriodOption, &ReportOptions::period},
    {"--index", kIndexOption, &ReportOptions::index},
    {"--from", kFromOption, &ReportOptions::from},
    {"--to", kToOption, &ReportOptions::to},
}};

unsigned OptionsTaken(const ReportOptions& options) {
  if (!options.subcommand) return 0;
  if (*options.subcommand == Subcommand::Render && options.screen) {
    return RenderOptionsOf(*options.screen);
  }
  return InfoOf(*options.subcommand).options;
}

std::optional<ReportError> CheckRange(std::string_view name, int value, int first, int last) {
  if (value >= first && value <= last) return std::nullopt;
  return Usage(std::string(name) + ": " + std::to_string(value) + " is out of range; " +
               RangeText(first, last));
}

// Everything that needs no history, once the whole line is read.
std::optional<ReportError> CheckParsed(const ReportOptions& options) {
  if (!options.subcommand) return Usage("no subcommand given; one of " + SubcommandList());
  const Subcommand subcommand = *options.subcommand;
  const std::string name(SubcommandName(subcommand));
  if (subcommand == Subcommand::Import && options.importFile.empty()) {
    return Usage("import needs the FILE to read");
  }
  if (subcommand == Subcommand::Import && options.source == HistorySource::Builtin) {
    return Usage("--builtin cannot be used with import: the draws are added to a saved history");
  }
  if (subcommand == Subcommand::Import && !options.outputFile.empty()) {
    return Usage("import takes no -o option: it writes to the saved history");
  }
  if (subcommand == Subcommand::Recover && options.recoverFile.empty()) {
    return Usage("recover needs the FILE to read");
  }
  if (subcommand == Subcommand::Recover && options.outputFile.empty()) {
    return Usage("recover needs -o OUT.csv");
  }
  if (subcommand == Subcommand::Recover && options.source != HistorySource::Saved) {
    return Usage("recover reads the FILE it is given; --history and --builtin do not apply");
  }
  if (options.newHistory && subcommand != Subcommand::Import) {
    return Usage("--new is an option of import only");
  }
  if (options.dateOrder != DateOrder::Unknown && subcommand != Subcommand::Import) {
    return Usage("--date-order is an option of import only");
  }
  if (options.wholeWindow && subcommand != Subcommand::Render) {
    return Usage("--window is an option of render only");
  }
  if (options.summary && subcommand != Subcommand::Check) {
    return Usage("--summary is an option of check only");
  }
  if (!options.hint.empty() && subcommand != Subcommand::Backtest) {
    return Usage("--hint is an option of backtest only");
  }
  if (subcommand == Subcommand::Check) {
    if (auto error = CheckTicketNumbers(options.ticket)) return error;
  }
  if (subcommand == Subcommand::Render) {
    if (!options.screen) return Usage("render needs a SCREEN: one of " + ScreenList());
    if (options.outputFile.empty()) return Usage("render needs -o FILE.png");
  }
  const unsigned taken = OptionsTaken(options);
  const std::string takerName =
      subcommand == Subcommand::Render
          ? "the " + std::string(RenderScreenName(*options.screen)) + " screen"
          : name;
  for (const ValueOption& option : kValueOptions) {
    if ((options.*option.field).has_value() && (taken & option.bit) == 0) {
      return Usage(takerName + " takes no " + std::string(option.name) + " option");
    }
  }
  if (options.number) {
    if (auto error = CheckRange("--number", *options.number, 1, kHighestNumber)) return error;
  }
  if (options.period) {
    if (auto error = CheckRange("--period", *options.period, kFirstPeriod, LastPeriodOf(options))) {
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view SubcommandName(Subcommand subcommand) { return InfoOf(subcommand).name; }
std::string_view RenderScreenName(ScreenStateId screen) { return ScreenOf(screen).renderName; }

std::vector<ScreenStateId> AllRenderScreens() { return RenderOrder(); }

int LastPeriodOf(const ReportOptions& options) {
  if (!options.subcommand) return kLastWindowPeriod;
  switch (*options.subcommand) {
    case Subcommand::Skipping:
    case Subcommand::Randomness:
      return kWholeHistoryPeriod;
    case Subcommand::Render:
      return options.screen ? ScreenOf(*options.screen).lastPeriod : kLastWindowPeriod;
    case Subcommand::Frequency:
    case Subcommand::Regression:
    case Subcommand::Conjunction:
    case Subcommand::Overdue:
    case Subcommand::Chart:
    case Subcommand::Trend:
    case Subcommand::Dates:
    case Subcommand::Export:
    case Subcommand::Changes:
    case Subcommand::Recover:
    case Subcommand::Import:
    case Subcommand::Check:
    case Subcommand::Backtest:
      return kLastWindowPeriod;
  }
  return kLastWindowPeriod;  // not reached: every subcommand is handled above
}

namespace {

// Options that stand alone and take no value.
struct FlagOption {
  std::string_view name;
  bool ReportOptions::*field;
};

constexpr std::array<FlagOption, 3> kFlagOptions{{
    {"--new", &ReportOptions::newHistory},
    {"--window", &ReportOptions::wholeWindow},
    {"--summary", &ReportOptions::summary},
}};

// What more than one option looks at while the words are read.
struct Parse {
  ReportOptions options;
  bool historyGiven = false;
};

// An option word as --name or --name=value; its value, when it takes one, comes after the '='
// or is the next word unless that is the next option ("-1" is a value, "--to" is not).
class OptionWord {
 public:
  OptionWord(const std::vector<std::string>& args, std::size_t& at) : args_(args), at_(at) {
    const std::string& word = args[at];
    const std::size_t equals = word.find('=');
    name_ = word.substr(0, equals);
    if (equals != std::string::npos) inlineValue_ = word.substr(equals + 1);
  }

  const std::string& Name() const { return name_; }
  bool HasInlineValue() const { return inlineValue_.has_value(); }
  std::optional<std::string> TakeValue() {
    if (inlineValue_) return inlineValue_;
    if (at_ + 1 < args_.size() && args_[at_ + 1].rfind("--", 0) != 0) return args_[++at_];
    return std::nullopt;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t& at_;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

std::optional<ReportError> ParseDateOrder(OptionWord& word, ReportOptions& options) {
  std::optional<std::string> value = word.TakeValue();
  if (!value) return Usage("--date-order needs dmy or mdy");
  if (options.dateOrder != DateOrder::Unknown) return Usage("--date-order is given twice");
  if (*value == "dmy") {
    options.dateOrder = DateOrder::DayFirst;
  } else if (*value == "mdy") {
    options.dateOrder = DateOrder::MonthFirst;
  } else {
    return Usage("--date-order: \"" + *value +
                 "\" is neither dmy (day/month/year) nor mdy (month/day/year)");
  }
  return std::nullopt;
}

std::optional<ReportError> ParseHint(OptionWord& word, ReportOptions& options) {
  std::optional<std::string> value = word.TakeValue();
  if (!value) return Usage("--hint needs a NAME");
  if (!options.hint.empty()) return Usage("--hint is given twice");
  if (!HintNamed(*value)) return Usage("--hint: \"" + *value + "\" is not a hint; " + HintList());
  options.hint = *value;
  return std::nullopt;
}

// --history FILE, -o FILE and --output FILE.
std::optional<ReportError> ParseFileOption(OptionWord& word, Parse& parse) {
  const std::string& name = word.Name();
  std::optional<std::string> value = word.TakeValue();
  if (!value || value->empty()) return Usage(name + " needs a FILE");
  if (name == "--history") {
    if (parse.historyGiven) return Usage("--builtin and --history cannot be used together");
    parse.options.source = HistorySource::File;
    parse.options.historyFile = *value;
    parse.historyGiven = true;
    return std::nullopt;
  }
  if (!parse.options.outputFile.empty()) return Usage("-o is given twice");
  parse.options.outputFile = *value;
  return std::nullopt;
}

// --number, --period, --index, --from and --to, each a whole number given once.
std::optional<ReportError> ParseValueOption(OptionWord& word, ReportOptions& options) {
  const std::string& name = word.Name();
  const auto option =
      std::find_if(kValueOptions.begin(), kValueOptions.end(),
                   [&](const ValueOption& candidate) { return candidate.name == name; });
  if (option == kValueOptions.end()) return Usage("unknown option " + name + "; see --help");
  std::optional<std::string> value = word.TakeValue();
  if (!value) return Usage(name + " needs a value");
  if ((options.*option->field).has_value()) return Usage(name + " is given twice");
  std::optional<int> parsed = WholeNumber(*value);
  if (!parsed) return Usage(name + ": \"" + *value + "\" is not a whole number");
  options.*option->field = parsed;
  return std::nullopt;
}

std::optional<ReportError> ParseOption(const std::vector<std::string>& args, std::size_t& at,
                                       Parse& parse) {
  OptionWord word(args, at);
  const std::string& name = word.Name();
  for (const FlagOption& flag : kFlagOptions) {
    if (flag.name != name) continue;
    if (word.HasInlineValue()) return Usage(name + " takes no value");
    parse.options.*flag.field = true;
    return std::nullopt;
  }
  if (name == "--builtin") {
    if (word.HasInlineValue()) return Usage("--builtin takes no value");
    if (parse.historyGiven) return Usage("--builtin and --history cannot be used together");
    parse.options.source = HistorySource::Builtin;
    parse.historyGiven = true;
    return std::nullopt;
  }
  if (name == "--date-order") return ParseDateOrder(word, parse.options);
  if (name == "--hint") return ParseHint(word, parse.options);
  if (name == "--history" || name == "-o" || name == "--output") {
    return ParseFileOption(word, parse);
  }
  return ParseValueOption(word, parse.options);
}

// A word that is not an option: the subcommand, then what the subcommand takes.
std::optional<ReportError> ParseOperand(const std::string& arg, ReportOptions& options) {
  if (!options.subcommand) {
    for (const SubcommandInfo& info : kSubcommands) {
      if (info.name == arg) options.subcommand = info.id;
    }
    if (options.subcommand) return std::nullopt;
    return Usage("unknown subcommand \"" + arg + "\"; one of " + SubcommandList());
  }
  const Subcommand subcommand = *options.subcommand;
  if (subcommand == Subcommand::Check &&
      options.ticket.size() < static_cast<std::size_t>(kNumbersPerDraw)) {
    std::optional<int> number = WholeNumber(arg);
    if (!number) return Usage("ticket number \"" + arg + "\" is not a whole number");
    options.ticket.push_back(*number);
    return std::nullopt;
  }
  if (subcommand == Subcommand::Import && options.importFile.empty()) {
    options.importFile = arg;
    return std::nullopt;
  }
  if (subcommand == Subcommand::Recover && options.recoverFile.empty()) {
    options.recoverFile = arg;
    return std::nullopt;
  }
  if (subcommand == Subcommand::Render && !options.screen) {
    for (const ScreenRow& row : kScreenRegistry) {
      if (row.renderName == arg) options.screen = row.state;
    }
    if (options.screen) return std::nullopt;
    return Usage("unknown screen \"" + arg + "\"; one of " + ScreenList());
  }
  return Usage("unexpected argument \"" + arg + "\"");
}

}  // namespace

// One loop over the words: --help and --version, options, and the words between them.
std::variant<ReportOptions, ReportError> ParseReportOptions(const std::vector<std::string>& args) {
  Parse parse;
  ReportOptions& options = parse.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg.size() > 1 && arg.front() == '-') {
      if (auto error = ParseOption(args, i, parse)) return *error;
    } else if (auto error = ParseOperand(arg, options)) {
      return *error;
    }
  }
  if (options.help || options.version) return options;
  if (auto error = CheckParsed(options)) return *error;
  return options;
}

std::optional<ReportError> CheckIndexOptions(const ReportOptions& options, int totalDraws) {
  if (!options.subcommand) return std::nullopt;
  const int latest = totalDraws - 1;
  switch (*options.subcommand) {
    case Subcommand::Chart:
      if (options.to) return CheckRange("--to", *options.to, 0, latest);
      return std::nullopt;
    case Subcommand::Trend:
      if (options.from) return CheckRange("--from", *options.from, 0, latest);
      return std::nullopt;
    case Subcommand::Dates: {
      // Up to the next draw, which has a date but no numbers yet.
      if (options.from) {
        if (auto error = CheckRange("--from", *options.from, 0, totalDraws)) return error;
      }
      if (options.to) {
        if (auto error = CheckRange("--to", *options.to, options.from.value_or(0), totalDraws)) {
          return error;
        }
      }
      return std::nullopt;
    }
    case Subcommand::Render: {
      if (!options.index || !options.screen) return std::nullopt;
      switch (ScreenOf(*options.screen).draw) {
        case DrawChoice::None:
          return std::nullopt;
        case DrawChoice::StoredDraw:
          return CheckRange("--index", *options.index, 0, latest);
        case DrawChoice::EntryRow:
          return CheckRange("--index", *options.index, totalDraws - kLatestRow, totalDraws);
      }
      return std::nullopt;
    }
    case Subcommand::Check:
      if (options.from) {
        if (auto error = CheckRange("--from", *options.from, 0, latest)) return error;
      }
      if (options.to) return CheckRange("--to", *options.to, options.from.value_or(0), latest);
      return std::nullopt;
    case Subcommand::Backtest:
      if (totalDraws <= kFirstTestedIndex) {
        return DataError("backtest needs more than " + std::to_string(kFirstTestedIndex) +
                         " draws; the history holds " + std::to_string(totalDraws));
      }
      if (options.from) return CheckRange("--from", *options.from, kFirstTestedIndex, latest);
      return std::nullopt;
    case Subcommand::Frequency:
    case Subcommand::Regression:
    case Subcommand::Conjunction:
    case Subcommand::Overdue:
    case Subcommand::Skipping:
    case Subcommand::Randomness:
    case Subcommand::Export:
    case Subcommand::Changes:
    case Subcommand::Recover:
    case Subcommand::Import:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string GeneralHelp() {
  std::string text =
      "Usage: lotto-report SUBCOMMAND [OPTIONS]\n"
      "The figures of the Lotto 6/49 Analyzer's screens as CSV (a header row, then one row a\n"
      "line), the draws exported and imported, the change log, and each screen as an image.\n"
      "\nSubcommands:\n";
  for (const SubcommandInfo& info : kSubcommands) {
    text += "  " + std::string(info.usage) + "\n";
  }
  text += "\n";
  text += kSharedOptionsHelp;
  text += "\nlotto-report SUBCOMMAND --help tells more of each.\n";
  return text;
}

std::string SubcommandHelp(Subcommand subcommand) {
  const SubcommandInfo& info = InfoOf(subcommand);
  return "Usage: lotto-report " + std::string(info.usage) + " [OPTIONS]\n" +
         std::string(info.text) + "\n" + kSharedOptionsHelp;
}

}  // namespace lotto
