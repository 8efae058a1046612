// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of lotto-report's option and subcommand tables, and the few functions that read
// them by name; the shape of a row is in option_table.h.
#include "report/option_table.h"

#include <array>

#include "analysis/backtest.h"
#include "analysis/fair_draws.h"
#include "analysis/null_simulation.h"
#include "analysis/wheel/wheel_guarantee.h"
#include "app/screen_registry.h"
#include "data/draw.h"
#include "data/games.h"
#include "data/two_year_window.h"
#include "report/wheel_command.h"

namespace lotto {
namespace {

std::vector<std::string_view> DateOrderWords() { return {"dmy", "mdy"}; }

std::vector<std::string_view> GameWords() {
  std::vector<std::string_view> words;
  for (const Game& game : Games()) words.push_back(game.name);
  return words;
}

std::vector<std::string_view> HintWords() {
  std::vector<std::string_view> words;
  words.reserve(kHints.size());
  for (Hint hint : kHints) words.push_back(HintName(hint));
  return words;
}

constexpr ChoiceWords kDateOrders{&DateOrderWords, "dmy or mdy",
                                  "is neither dmy (day/month/year) nor mdy (month/day/year)"};
constexpr ChoiceWords kHintNames{&HintWords, "a NAME", "is not a hint; one of ", true};
constexpr ChoiceWords kGameNames{&GameWords, "a NAME", "is not a game; one of ", true};

// The wheel's words, checked by the parsers the wheel command reads them with.
std::string PoolWordProblem(std::string_view word) { return wheel::ParsePool(word).problem; }
std::string GuaranteeWordProblem(std::string_view word) {
  return wheel::ParseGuarantee(word).problem;
}
std::string SecondsWordProblem(std::string_view word) {
  return wheel::ParseWheelSeconds(word).problem;
}
std::string SeedWordProblem(std::string_view word) { return wheel::ParseWheelSeed(word).problem; }

constexpr WordValue kPoolWord{&PoolWordProblem, "a LIST of 7 to 30 numbers, such as 1-12,15"};
constexpr WordValue kGuaranteeWord{&GuaranteeWordProblem, "a guarantee TifM, such as 3if6"};
constexpr WordValue kSecondsWord{&SecondsWordProblem, "a whole number of seconds from 1 to 3600"};
constexpr WordValue kSeedWord{&SeedWordProblem, "a whole number"};

constexpr std::array<OptionSpec, 25> kOptions{{
    {.id = OptionId::History,
     .name = "--history",
     .kind = ValueKind::File,
     .valueName = "FILE",
     .field = &ReportOptions::historyFile,
     .help = "work on the saved history in FILE",
     .shared = true,
     .group = "history"},
    {.id = OptionId::Builtin,
     .name = "--builtin",
     .field = &ReportOptions::builtin,
     .help = "work on the built-in history even when a saved one exists",
     .shared = true,
     .group = "history"},
    {.id = OptionId::Output,
     .name = "-o",
     .alias = "--output",
     .kind = ValueKind::File,
     .valueName = "FILE",
     .field = &ReportOptions::outputFile,
     .help = "write the output to FILE (completely, or not at all) instead of standard output",
     .shared = true},
    {.id = OptionId::Help,
     .name = "--help",
     .alias = "-h",
     .field = &ReportOptions::help,
     .help = "this text",
     .shared = true,
     .wholeWordOnly = true},
    {.id = OptionId::Version,
     .name = "--version",
     .field = &ReportOptions::version,
     .help = "the program's version",
     .shared = true,
     .wholeWordOnly = true},
    {.id = OptionId::New, .name = "--new", .field = &ReportOptions::newHistory},
    {.id = OptionId::DateOrder,
     .name = "--date-order",
     .kind = ValueKind::Choice,
     .field = &ReportOptions::dateOrder,
     .choices = &kDateOrders},
    {.id = OptionId::Window, .name = "--window", .field = &ReportOptions::wholeWindow},
    {.id = OptionId::Summary, .name = "--summary", .field = &ReportOptions::summary},
    {.id = OptionId::Hint,
     .name = "--hint",
     .kind = ValueKind::Choice,
     .valueName = "NAME",
     .field = &ReportOptions::hint,
     .choices = &kHintNames},
    {.id = OptionId::Number,
     .name = "--number",
     .kind = ValueKind::WholeNumber,
     .valueName = "N",
     .field = &ReportOptions::number},
    {.id = OptionId::Period,
     .name = "--period",
     .kind = ValueKind::WholeNumber,
     .field = &ReportOptions::period},
    {.id = OptionId::Index,
     .name = "--index",
     .kind = ValueKind::WholeNumber,
     .valueName = "INDEX",
     .field = &ReportOptions::index},
    {.id = OptionId::From,
     .name = "--from",
     .kind = ValueKind::WholeNumber,
     .valueName = "INDEX",
     .field = &ReportOptions::from},
    {.id = OptionId::To,
     .name = "--to",
     .kind = ValueKind::WholeNumber,
     .valueName = "INDEX",
     .field = &ReportOptions::to},
    {.id = OptionId::Simulations,
     .name = "--simulations",
     .kind = ValueKind::WholeNumber,
     .valueName = "R",
     .field = &ReportOptions::simulations},
    {.id = OptionId::After,
     .name = "--after",
     .kind = ValueKind::Date,
     .valueName = "DATE",
     .field = &ReportOptions::after},
    {.id = OptionId::Numbers,
     .name = "--numbers",
     .kind = ValueKind::Word,
     .valueName = "LIST",
     .field = &ReportOptions::wheelNumbers,
     .word = &kPoolWord},
    {.id = OptionId::Guarantee,
     .name = "--guarantee",
     .kind = ValueKind::Word,
     .valueName = "TifM",
     .field = &ReportOptions::wheelGuarantee,
     .word = &kGuaranteeWord},
    {.id = OptionId::Seconds,
     .name = "--seconds",
     .kind = ValueKind::Word,
     .valueName = "S",
     .field = &ReportOptions::wheelSeconds,
     .word = &kSecondsWord},
    {.id = OptionId::Seed,
     .name = "--seed",
     .kind = ValueKind::Word,
     .valueName = "N",
     .field = &ReportOptions::seedText,
     .word = &kSeedWord},
    {.id = OptionId::CheckWheel,
     .name = "--check",
     .kind = ValueKind::File,
     .valueName = "FILE",
     .field = &ReportOptions::wheelCheckFile},
    {.id = OptionId::Past, .name = "--past", .field = &ReportOptions::past},
    {.id = OptionId::Game,
     .name = "--game",
     .kind = ValueKind::Choice,
     .valueName = "NAME",
     .field = &ReportOptions::game,
     .choices = &kGameNames},
    {.id = OptionId::Extra,
     .name = "--extra",
     .kind = ValueKind::WholeNumber,
     .valueName = "D",
     .field = &ReportOptions::extra},
}};

constexpr ValueRange kNumbers{At(1), At(kHighestNumber)};
// Below 999 simulations a family-wise p cannot reach 0.05; past 99 999 a run takes minutes.
constexpr int kFewestSimulations = 99;
constexpr int kMostSimulations = 99'999;
constexpr ValueRange kRecentPeriods{At(kFirstPeriod), At(kLastWindowPeriod)};
constexpr ValueRange kEveryPeriod{At(kFirstPeriod), At(kWholeHistoryPeriod)};
constexpr ValueRange kStoredDraws{At(0), LatestDraw()};
constexpr std::string_view kRecentPeriodsHelp = "the latest 208, 104, 52, 26 or 12 draws";
constexpr std::string_view kEveryPeriodHelp =
    "the latest 208, 104, 52, 26 or 12 draws, or 6 for every draw since the first";

constexpr OptionUse kFrequencyOptions[] = {
    {OptionId::Period, kRecentPeriodsHelp, kRecentPeriods, At(kFirstPeriod)},
};
constexpr OptionUse kRegressionOptions[] = {
    {OptionId::Number, "the number whose frequency is fitted", kNumbers, At(1)},
};
constexpr OptionUse kConjunctionOptions[] = {
    {OptionId::Number, "the number the others are counted with", kNumbers, At(1)},
    {OptionId::Period, kRecentPeriodsHelp, kRecentPeriods, At(kFirstPeriod)},
};
constexpr OptionUse kSkippingOptions[] = {
    {OptionId::Number, "the number whose gaps are counted", kNumbers, At(1)},
    {OptionId::Period, kEveryPeriodHelp, kEveryPeriod, At(kFirstPeriod)},
};
constexpr OptionUse kChartOptions[] = {
    {OptionId::To, "the last draw counted", kStoredDraws, LatestDraw()},
};
constexpr OptionUse kTrendOptions[] = {
    {OptionId::Number, "the number whose trend is drawn", kNumbers, At(1)},
    {OptionId::From, "the draw the graph starts from", kStoredDraws, At(0)},
};
constexpr OptionUse kDatesOptions[] = {
    {OptionId::From, "the first draw", {At(0), NextDraw()}, At(0), "I"},
    {OptionId::To, "the last draw", {FromOption(), NextDraw()}, NextDraw(), "J"},
};
constexpr OptionUse kImportOptions[] = {
    {OptionId::New,
     "start a new saved history from the file alone (at least 208 draws); the history before it "
     "is kept aside in a file of its own, whose name is printed"},
    {OptionId::DateOrder,
     "how dates with slashes read (01/03/1997 is March 1 or January 3); without it such a date "
     "is an error where both readings are days"},
    {OptionId::Game,
     "the new history's game, whose prize classes check uses; without it, the game the file's "
     "columns show, else plain"},
};
// Each screen takes those of these its registry row names, each in the screen's own range
// (screen_options.cpp); the ranges here are not used.
constexpr OptionUse kRenderOptions[] = {
    {OptionId::Number, "the tested number", kNumbers},
    {OptionId::Period, "the selected period", {}, std::nullopt, "P"},
    {OptionId::Index, "the selected draw", {}, std::nullopt, "I"},
    {OptionId::Window,
     "the whole window, menu bar and push buttons included, instead of the client area alone"},
};
constexpr OptionUse kCheckOptions[] = {
    {OptionId::Extra,
     "the ticket's digit, matched against the extra digit of a game that draws one",
     {At(0), At(9)}},
    {OptionId::From, "the first draw checked", kStoredDraws, At(0)},
    {OptionId::To, "the last draw checked", {FromOption(), LatestDraw()}, LatestDraw()},
    {OptionId::Summary,
     "instead rows shared,seen,expected for 3 to 6 shared numbers: how many draws shared that "
     "many and how many chance gives (draws x C(6,k) C(43,6-k) / C(49,6)); in a game's prize "
     "classes, rows class,seen,expected"},
};
constexpr OptionUse kRandomnessOptions[] = {
    {OptionId::Period, "the latest 208, 104, 52, 26 or 12 draws, or 6 for every draw", kEveryPeriod,
     At(kWholeHistoryPeriod)},
    {OptionId::Simulations,
     "how many fair histories of the same length and dates are simulated for the p-values",
     {At(kFewestSimulations), At(kMostSimulations)},
     At(kDefaultSimulations)},
    {OptionId::Seed,
     "the seed of the simulations, 0 to 2^64 - 1 (default 20261225): the same seed gives the "
     "same p-values on any machine"},
};
constexpr OptionUse kBacktestOptions[] = {
    {OptionId::Hint, "the one hint to measure; every hint when it is not given"},
    {OptionId::Period,
     "the latest 208, 104, 52, 26 or 12 draws before each draw; only frequency and regression "
     "use it",
     kRecentPeriods, At(kFirstPeriod)},
    {OptionId::From,
     "the first draw predicted",
     {At(kFirstTestedIndex), LatestDraw()},
     At(kFirstTestedIndex)},
    {OptionId::After,
     "score only the draws held after DATE (for a rule frozen on that day); the later of it and "
     "--from counts"},
};
constexpr OptionUse kWheelOptions[] = {
    {.option = OptionId::Numbers,
     .help = "7 to 30 different numbers from 1 to 49, comma-separated, with ranges: 1-12,15,20-22",
     .required = true},
    {.option = OptionId::Guarantee,
     .help = "T from 2 to 6 and M from T to 6: 3if3, 3if6, 4if6",
     .required = true},
    {.option = OptionId::Seconds,
     .help = "the longest the search may take, 1 to 3600 (default 30); its budget of moves is "
             "fixed, so the time changes the wheel only where it cuts the search short"},
    {.option = OptionId::Seed, .help = "the search's seed, 0 to 2^64 - 1 (default 1)"},
    {.option = OptionId::CheckWheel,
     .help = "check the wheel in FILE (as this command writes it, or six numbers a line) "
             "instead of making one"},
    {.option = OptionId::Past,
     .help = "instead of the tickets or the missed sets, what the tickets would have won over "
             "the draws of the history, in its game's prize classes"},
};

constexpr Requirement kImportRules[] = {
    {Rule::Operand, ""},
    {Rule::NoBuiltin, "the draws are added to a saved history"},
    {Rule::NoOutput, "it writes to the saved history"},
    {Rule::NeedsOther, "the game of the history in place is set by lotto-report game NAME",
     OptionId::Game, OptionId::New},
};
constexpr Requirement kRecoverRules[] = {
    {Rule::Operand, ""},
    {Rule::Output, "OUT.csv"},
    {Rule::OwnFile, "reads the FILE it is given"},
};
constexpr Requirement kRenderRules[] = {{Rule::Operand, ""}, {Rule::Output, "FILE.png"}};
constexpr Requirement kCheckRules[] = {{Rule::Operand, ""}};
constexpr Requirement kGameRules[] = {
    {Rule::NoBuiltin, "the built-in draws are of no game"},
    {Rule::NoOutput, "it prints one line"},
};
constexpr Requirement kWheelRules[] = {
    {Rule::Excludes, "a check makes no search", OptionId::Seconds, OptionId::CheckWheel},
    {Rule::Excludes, "a check makes no search", OptionId::Seed, OptionId::CheckWheel},
    {Rule::NeedsOther, "wheel reads no draws without it", OptionId::History, OptionId::Past},
    {Rule::NeedsOther, "wheel reads no draws without it", OptionId::Builtin, OptionId::Past},
};

constexpr Operand kFileOperand(std::string ReportOptions::*file, bool afterOptions = false) {
  return {OperandKind::File, "FILE", file, afterOptions};
}

constexpr std::array<SubcommandSpec, 18> kSubcommands{{
    {.id = Subcommand::Frequency,
     .name = "frequency",
     .options = kFrequencyOptions,
     .text = "How often each number was drawn in a recent period, as the Frequency Analyzer counts "
             "it.\n"
             "Rows number,count,expected,z for 1 to 49: the count, the count chance alone gives\n"
             "(draws x 6/49) and how many standard deviations of the binomial count it stands from "
             "it.\n"},
    {.id = Subcommand::Regression,
     .name = "regression",
     .options = kRegressionOptions,
     .text =
         "The least-squares trend of one number's drawing frequency, as the Regression Analyzer\n"
         "fits it. Rows period,factor,correlation,determination,frequency for periods 1 to 5: the\n"
         "slope per draw times 1000, r, r squared times 100 and the frequency in percent, with 6\n"
         "decimal places; a field is empty where the screen shows dashes.\n"},
    {.id = Subcommand::Conjunction,
     .name = "conjunction",
     .options = kConjunctionOptions,
     .text =
         "How often each other number was drawn together with one number, as the Conjunction\n"
         "Analyzer counts it. Rows number,count for the 48 other numbers, then drawn,COUNT: the\n"
         "draws of the period that hold the number.\n"},
    {.id = Subcommand::Overdue,
     .name = "overdue",
     .text =
         "The 'OVERDUE' Chart's rating of every number. Rows number,score,rating: the score after\n"
         "the shift that puts the hottest number at 0 (6 decimal places) and the rating its bar\n"
         "shows, 0 to just under 10 (2 decimal places).\n"},
    {.id = Subcommand::Skipping,
     .name = "skipping",
     .options = kSkippingOptions,
     .text =
         "The Skipping Habit Table of one number. Rows gap,count for gaps 0 to 98 and 99+ (every\n"
         "gap of 99 draws or more).\n"},
    {.id = Subcommand::Chart,
     .name = "chart",
     .options = kChartOptions,
     .text = "The Frequency Chart: how often each number was drawn from the first draw up to and\n"
             "including draw INDEX (0 = the first draw). Rows number,count,expected,z as for\n"
             "frequency.\n"},
    {.id = Subcommand::Trend,
     .name = "trend",
     .options = kTrendOptions,
     .text = "The Trend Graph of one number from draw INDEX (0 = the first draw) over at most 600\n"
             "draws. Rows x,y: every point of the line in the graph's pixels, from its start at\n"
             "(7, 220).\n"},
    {.id = Subcommand::Dates,
     .name = "dates",
     .options = kDatesOptions,
     .text =
         "The date of every draw from index I to J, as the date screens write it; the next draw,\n"
         "which has a date but no numbers yet, is the last. Rows index,date.\n"},
    {.id = Subcommand::Export,
     .name = "export",
     .text =
         "Every draw of the history. Rows index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number:\n"
         "the numbers in the order they are stored, then the bonus number, the extra digit and\n"
         "the game's draw number, each empty where the draw has none; the draws of one date in\n"
         "their order. Where the history keeps the winners and payout of prize classes, the\n"
         "columns class 1 winners,class 1 payout ... follow, the payout in the currency's units\n"
         "with two decimals and empty where it is not known. import reads this format.\n"},
    {.id = Subcommand::Changes,
     .name = "changes",
     .text =
         "The change log of the saved history, oldest first. Rows time,index,old,new: when the\n"
         "draw was saved (UTC), its index, the numbers it replaced (empty for a new draw) and the\n"
         "new numbers, each as a space-separated list, followed by the draw's bonus number, extra\n"
         "digit and draw number where it has them (\"4 9 17 20 43 44 bonus 7 extra 3 draw\n"
         "1234\"). The built-in history has no changes.\n"},
    {.id = Subcommand::Import,
     .name = "import",
     .operand = kFileOperand(&ReportOptions::importFile, true),
     .rules = kImportRules,
     .options = kImportOptions,
     .text =
         "Reads the draws of FILE, a file of draws as lotteries publish them or as export writes\n"
         "them: a row a draw with its date and six numbers, separated by commas, semicolons or\n"
         "tabs. A first line naming the columns (Date, N1..N6, Ball 1.., Z1..) tells which they\n"
         "are; without it the first date of a row and the six whole numbers after it are taken.\n"
         "The bonus number, extra digit (Superzahl), draw number, each prize class's winners and\n"
         "payout, and several draws of a date (in the order of a sequence column, else of the\n"
         "file; two draws a row) are kept; other columns are left out, and named. Dates read as\n"
         "1997-03-01, 01.03.1997 or March 1, 1997, with or without a weekday; rows oldest first\n"
         "or newest first.\n"
         "With --new the history's game is --game NAME, or the one the file's columns show\n"
         "(said in the summary), else plain.\n"
         "Without --new, the draws after the latest stored one are added, each with its date, and\n"
         "so are the draws of the latest date past those stored on it; a row dated on a stored\n"
         "draw's day must hold that draw's numbers (in any order) and its bonus number.\n"
         "Any fault stops the import with its line number, and nothing is written.\n"},
    {.id = Subcommand::Render,
     .name = "render",
     .operand = {OperandKind::Screen, "SCREEN"},
     .rules = kRenderRules,
     .options = kRenderOptions,
     .optionsByScreen = true,
     .text =
         "Draws one screen as the program shows it and writes its client area as a PNG image.\n"},
    {.id = Subcommand::Check,
     .name = "check",
     .operand = {OperandKind::TicketNumbers, "N1 N2 N3 N4 N5 N6"},
     .rules = kCheckRules,
     .options = kCheckOptions,
     .text =
         "Checks a ticket of six different numbers 1 to 49, in any order, against the draws from\n"
         "index --from to --to. Rows index,date,shared,shared_numbers: every draw that shares\n"
         "three or more numbers with the ticket, the shared numbers separated by spaces. When the\n"
         "history has a game (see game), in its prize classes instead: a row for each draw that\n"
         "wins a class, index,date,shared,shared_numbers,draw_number,bonus,extra,class,payout,\n"
         "the payout what one winning ticket was paid where the file gave it; --summary gives\n"
         "class,seen,expected, expected being the draws checked times the class's exact chance.\n"},
    {.id = Subcommand::Randomness,
     .name = "randomness",
     .options = kRandomnessOptions,
     .text =
         "Tests whether the draws behave like fair draws. Rows test,period,statistic,p_value,\n"
         "p_family,reading,df,p_chi_square: counts (the 49 numbers' counts against equal "
         "chances),\n"
         "pairs (pairs drawn together more or less often than their numbers' counts explain),\n"
         "gaps (numbers drawn by how long they had waited, against chance), successive (the\n"
         "numbers each draw shares with the one before), sum (the six numbers' sum), consecutive\n"
         "(neighbouring numbers in a draw), and homogeneity of the counts across the decades,\n"
         "the weekdays and the draws of a day. p_value is how often R simulated fair histories of\n"
         "the same length and dates give a statistic at least as far from fair; p_family the\n"
         "smallest such p over every test and period of 52 draws or more, taken the same way, so\n"
         "that looking at many figures raises no false alarm. The reading is \"evidence against\n"
         "fair draws\" when p_family is below 0.05; a period of fewer than 52 draws is rough and\n"
         "gets no reading. df and p_chi_square are the large-sample approximation.\n"},
    {.id = Subcommand::Backtest,
     .name = "backtest",
     .options = kBacktestOptions,
     .fewestDraws = kFirstTestedIndex + 1,
     .text =
         "Measures whether a screen's hint matched more numbers than fair draws give. Before each\n"
         "draw t from --from on (the 209th draw is the earliest; with --after, the first draw\n"
         "after DATE where that is later), the six numbers the hint ranks highest from the draws\n"
         "before t only; ties in a ranking go to the lower number. NAME: frequency (most drawn in\n"
         "the period), overdue (highest 'OVERDUE' rating), regression (highest Reg.Factor in the\n"
         "period), skipping (longest open gap since last drawn) or random (a random set from a\n"
         "fixed seed). Rows hint,period,draws,shared_total,expected_total,shared3,expected3 ...\n"
         "shared6,expected6,p_value,p_family,reading: the numbers the draws shared with the hint\n"
         "against what fair draws give, p_value from the exact law of that total, and p_family\n"
         "Holm's adjustment over every hint and period offered, whichever are shown. Under fair\n"
         "draws no hint changes the chance of the next ticket.\n"},
    {.id = Subcommand::Recover,
     .name = "recover",
     .operand = kFileOperand(&ReportOptions::recoverFile),
     .rules = kRecoverRules,
     .text =
         "Reads the draws of a saved history FILE that the program cannot use (damaged, or "
         "written\n"
         "by another version) without changing it, and writes every draw it can read, from the\n"
         "first up to the first missing or bad row, in the format of export to OUT.csv. It says\n"
         "how many draws it wrote and which rows it left out and why; import --new OUT.csv then\n"
         "starts a saved history from them.\n"},
    {.id = Subcommand::Wheel,
     .name = "wheel",
     .rules = kWheelRules,
     .options = kWheelOptions,
     .text =
         "Makes a wheel: tickets of six numbers from your pool such that, whenever M of the six\n"
         "drawn numbers are in the pool, at least one ticket holds T of them (\"T if M\"). Rows\n"
         "ticket,n1,...,n6; the last line on standard error gives their count, the guarantee, the\n"
         "lower bound, the time taken and the chance that a draw meets the guarantee's condition.\n"
         "Every wheel is checked against all M-subsets of the pool before it is written, and the\n"
         "same seed gives the same wheel on any machine that finishes the search in time.\n"
         "With --check, the wheel in FILE is checked instead: rows missed,n1,...,nM for the first\n"
         "20 M-sets it misses, their count on standard error, and exit code 3 if it misses any.\n"
         "With --past, instead of those rows, what the tickets would have won over the draws in\n"
         "the prize classes of the history's game (6 to 3 matched numbers where it names none):\n"
         "rows class,wins,expected_wins,draws_won,expected_draws_won beside what as many random\n"
         "tickets bought independently give on average: N x p a draw for the wins and\n"
         "1 - (1 - p)^N a draw for the draws with a win, p the class's chance. The guarantee\n"
         "changes which draws win, not how much is won on average: N tickets of a wheel pay on\n"
         "average what N random tickets pay. No draws are read without --past.\n"},
    {.id = Subcommand::Game,
     .name = "game",
     .operand = {OperandKind::GameName, "[NAME]"},
     .rules = kGameRules,
     .text = "Shows the saved history's game, whose prize classes check and wheel --past use, or\n"
             "sets it to NAME: plain (numbers matched only), canada-649, germany-6aus49,\n"
             "uk-lotto, czech-sportka or poland-lotto. Setting it writes the saved history; the\n"
             "change log records draws only, so it does not list the change.\n"},
}};

}  // namespace

std::span<const OptionSpec> ReportOptionSpecs() { return kOptions; }
std::span<const SubcommandSpec> ReportSubcommands() { return kSubcommands; }

const OptionSpec& SpecOf(OptionId option) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.id == option) return spec;
  }
  return kOptions.front();  // not reached: every option has its row
}

const OptionSpec* OptionNamed(std::string_view name) {
  for (const OptionSpec& spec : kOptions) {
    if (spec.name == name || (!spec.alias.empty() && spec.alias == name)) return &spec;
  }
  return nullptr;
}

const SubcommandSpec& SpecOf(Subcommand subcommand) {
  for (const SubcommandSpec& spec : kSubcommands) {
    if (spec.id == subcommand) return spec;
  }
  return kSubcommands.front();  // not reached: every subcommand has its row
}

const SubcommandSpec* SubcommandNamed(std::string_view name) {
  for (const SubcommandSpec& spec : kSubcommands) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

std::span<const ExitCodeSpec> ReportExitCodes() {
  static constexpr ExitCodeSpec kExitCodes[] = {
      {kExitSuccess, "done"},
      {kExitDataError,
       "a data error (a history or file that cannot be read or used, a bad import, output that "
       "cannot be written, too few draws for a backtest)"},
      {kExitUsageError,
       "a usage error (an unknown subcommand, option or screen, a missing or unexpected "
       "argument, a value out of its range)"},
      {kExitWheelMisses, "a checked wheel misses sets (wheel --check)"},
  };
  return kExitCodes;
}

}  // namespace lotto
