// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/games.h"

#include <array>

namespace lotto {
namespace {

constexpr MatchNeed kEither = MatchNeed::Either;
constexpr MatchNeed kMatch = MatchNeed::Match;

// Canada's Lotto 6/49. Six numbers and a bonus number drawn from the balls left; 5 + bonus and
// 2 + bonus are classes of their own.
constexpr std::array kCanadaClassic = {
    PrizeClassRule{6, kEither, kEither, "6/6"}, PrizeClassRule{5, kMatch, kEither, "5/6 + Bonus"},
    PrizeClassRule{5, kEither, kEither, "5/6"}, PrizeClassRule{4, kEither, kEither, "4/6"},
    PrizeClassRule{3, kEither, kEither, "3/6"}, PrizeClassRule{2, kMatch, kEither, "2/6 + Bonus"},
};
// Since the draw of Wednesday, September 18, 2013 two numbers win a free play.
constexpr std::array kCanadaFreePlay = {
    PrizeClassRule{6, kEither, kEither, "6/6"},
    PrizeClassRule{5, kMatch, kEither, "5/6 + Bonus"},
    PrizeClassRule{5, kEither, kEither, "5/6"},
    PrizeClassRule{4, kEither, kEither, "4/6"},
    PrizeClassRule{3, kEither, kEither, "3/6"},
    PrizeClassRule{2, kMatch, kEither, "2/6 + Bonus"},
    PrizeClassRule{2, kEither, kEither, "2/6 (free play)"},
};
constexpr std::array kCanada = {
    GameRuleSet{{1982, 6, 12},
                true,
                false,
                kCanadaClassic,
                "Lotto 6/49 prize structure from the game's first draw (June 12, 1982): 6/6, "
                "5/6 + Bonus, 5/6, 4/6, 3/6, 2/6 + Bonus"},
    GameRuleSet{{2013, 9, 18},
                true,
                false,
                kCanadaFreePlay,
                "Interprovincial Lottery Corporation, the new LOTTO 6/49 (announced 2013): first "
                "draw Wednesday, September 18, 2013, free play for 2/6"},
};

// Germany's Lotto 6aus49. Until the draw of Wednesday, May 1, 2013 a Zusatzzahl was drawn from
// the 43 balls left (the bonus here) and the Superzahl (the ticket number's last digit, the
// extra digit here) counted in class 1 only; since Saturday, May 4, 2013 the Zusatzzahl is gone
// and the Superzahl splits every class.
constexpr std::array kGermanyZusatzzahl = {
    PrizeClassRule{6, kEither, kMatch, "Klasse 1 (6 + Superzahl)"},
    PrizeClassRule{6, kEither, kEither, "Klasse 2 (6)"},
    PrizeClassRule{5, kMatch, kEither, "Klasse 3 (5 + Zusatzzahl)"},
    PrizeClassRule{5, kEither, kEither, "Klasse 4 (5)"},
    PrizeClassRule{4, kMatch, kEither, "Klasse 5 (4 + Zusatzzahl)"},
    PrizeClassRule{4, kEither, kEither, "Klasse 6 (4)"},
    PrizeClassRule{3, kMatch, kEither, "Klasse 7 (3 + Zusatzzahl)"},
    PrizeClassRule{3, kEither, kEither, "Klasse 8 (3)"},
};
constexpr std::array kGermanySuperzahl = {
    PrizeClassRule{6, kEither, kMatch, "Klasse 1 (6 + Superzahl)"},
    PrizeClassRule{6, kEither, kEither, "Klasse 2 (6)"},
    PrizeClassRule{5, kEither, kMatch, "Klasse 3 (5 + Superzahl)"},
    PrizeClassRule{5, kEither, kEither, "Klasse 4 (5)"},
    PrizeClassRule{4, kEither, kMatch, "Klasse 5 (4 + Superzahl)"},
    PrizeClassRule{4, kEither, kEither, "Klasse 6 (4)"},
    PrizeClassRule{3, kEither, kMatch, "Klasse 7 (3 + Superzahl)"},
    PrizeClassRule{3, kEither, kEither, "Klasse 8 (3)"},
    PrizeClassRule{2, kEither, kMatch, "Klasse 9 (2 + Superzahl)"},
};
constexpr std::array kGermany = {
    // The classes for 4 and 3 with the Zusatzzahl came in December 1995 and May 1999, and the
    // published dates of the Superzahl's start disagree (1991 or 1999): the set holds from the
    // first December draw of 1999, when every account has all eight classes.
    GameRuleSet{{1999, 12, 1},
                true,
                true,
                kGermanyZusatzzahl,
                "LOTTO 6aus49 Teilnahmebedingungen until the draw of May 1, 2013: eight "
                "classes, the Superzahl in class 1 only"},
    GameRuleSet{{2013, 5, 4},
                false,
                true,
                kGermanySuperzahl,
                "LOTTO 6aus49 Teilnahmebedingungen from the draw of Saturday, May 4, 2013: nine "
                "classes, the Zusatzzahl dropped"},
};

// The British Lotto while it drew six of 49, from its first draw on Saturday, November 19, 1994
// to Wednesday, October 7, 2015; from October 10, 2015 it drew six of 59.
constexpr std::array kUkLottoClasses = {
    PrizeClassRule{6, kEither, kEither, "Match 6"},
    PrizeClassRule{5, kMatch, kEither, "Match 5 + Bonus"},
    PrizeClassRule{5, kEither, kEither, "Match 5"},
    PrizeClassRule{4, kEither, kEither, "Match 4"},
    PrizeClassRule{3, kEither, kEither, "Match 3"},
};
constexpr std::array kUkLotto = {
    GameRuleSet{{1994, 11, 19},
                true,
                false,
                kUkLottoClasses,
                "The National Lottery, Lotto game procedures 1994-2015: Match 6, Match 5 + "
                "Bonus Ball, Match 5, Match 4, Match 3"},
    GameRuleSet{{2015, 10, 8}, false, false, {}, "From October 10, 2015 a game of six of 59"},
};

// The Czech Sportka: two draws on each date, each with an additional number (dodatkové číslo)
// drawn from the balls left for its second class. The classes are confirmed for the draws of
// 2018 to September 2024; the game changed from the draw of October 2, 2024.
constexpr std::array kSportkaClasses = {
    PrizeClassRule{6, kEither, kEither, "1. pořadí (6)"},
    PrizeClassRule{5, kMatch, kEither, "2. pořadí (5 + dodatkové číslo)"},
    PrizeClassRule{5, kEither, kEither, "3. pořadí (5)"},
    PrizeClassRule{4, kEither, kEither, "4. pořadí (4)"},
    PrizeClassRule{3, kEither, kEither, "5. pořadí (3)"},
};
constexpr std::array kSportka = {
    GameRuleSet{{2018, 2, 1},
                true,
                false,
                kSportkaClasses,
                "Sazka, Sportka herní plán: 1st draw and 2nd draw, each 6; 5 + additional "
                "number; 5; 4; 3"},
    GameRuleSet{{2024, 10, 2},
                true,
                false,
                {},
                "Sportka changed from the draw of October 2, 2024: classes not confirmed"},
};

// Poland's Lotto: six of 49 and no further ball; three numbers and more win.
constexpr std::array kPolandClasses = {
    PrizeClassRule{6, kEither, kEither, "I stopień (6)"},
    PrizeClassRule{5, kEither, kEither, "II stopień (5)"},
    PrizeClassRule{4, kEither, kEither, "III stopień (4)"},
    PrizeClassRule{3, kEither, kEither, "IV stopień (3)"},
};
constexpr std::array kPoland = {
    GameRuleSet{{1957, 1, 27},
                false,
                false,
                kPolandClasses,
                "Totalizator Sportowy, Lotto regulamin: 6, 5, 4 and 3 numbers, from the first "
                "draw of January 27, 1957"},
};

constexpr std::array kGames = {
    Game{kPlainGame, "numbers matched only", {}},
    Game{"canada-649", "Canada's Lotto 6/49", kCanada},
    Game{"germany-6aus49", "Germany's Lotto 6aus49", kGermany},
    Game{"uk-lotto", "the British Lotto (six of 49, 1994 to 2015)", kUkLotto},
    Game{"czech-sportka", "the Czech Sportka (two draws a date)", kSportka},
    Game{"poland-lotto", "Poland's Lotto", kPoland},
};

bool Meets(MatchNeed need, bool matched) {
  switch (need) {
    case MatchNeed::Either:
      return true;
    case MatchNeed::Match:
      return matched;
    case MatchNeed::Miss:
      return !matched;
  }
  return false;
}

}  // namespace

std::span<const Game> Games() { return kGames; }

const Game* FindGame(std::string_view name) {
  for (const Game& game : kGames) {
    if (game.name == name) return &game;
  }
  return nullptr;
}

const GameRuleSet* RulesOn(const Game& game, const CivilDate& date) {
  const GameRuleSet* found = nullptr;
  for (const GameRuleSet& rules : game.ruleSets) {
    if (rules.from <= date) found = &rules;
  }
  return found;
}

int PrizeClassOf(const GameRuleSet& rules, int matched, bool bonusMatched, bool extraMatched) {
  for (std::size_t i = 0; i < rules.classes.size(); ++i) {
    const PrizeClassRule& rule = rules.classes[i];
    if (rule.matched == matched && Meets(rule.bonus, bonusMatched) &&
        Meets(rule.extra, extraMatched)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace lotto
