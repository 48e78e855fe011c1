#pragma once
// What the find box and varnomel-cli find say of a question's answer and of a unit found by one
// of its aliases.
#include <functional>
#include <string>
#include <string_view>

#include "core/catalogue/unitnames.h"
#include "core/find/question.h"
#include "core/text/numbertext.h"

namespace varnomel::messages {

// "5尺3寸 = 176.667 厘米", the number as the unit's field shows it (the display settings' digits;
// an amount of money in its minor unit); an answer in currencies with the date of the rates it
// was converted at: "100美元 = 714.29 人民币 · 2027-01-04". The unit is named by `unitName` (the
// windows give the name they show, in English the shipped unit's English name); without it, by
// its name as written in config.dat.
using UnitNameOf = std::function<std::string(int category, const Unit& unit)>;
std::string AnswerText(const Question& question, const Answer& answer, const UnitLexicon& lexicon,
                       const NumberFormat& format, std::string_view ratesDate,
                       const UnitNameOf& unitName = {});

// What to know of the unit `unit` found by its alias `alias` (the tool tip of its row): the 匹 of
// an air conditioner. Empty for an alias that says all by itself.
std::string AliasNote(std::string_view alias, std::string_view unit);

}  // namespace varnomel::messages
