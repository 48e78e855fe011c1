#pragma once
// The commands of varnomel-cli. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 some input line was bad (each reported on standard error), 2 bad use (one
// line on standard error).
#include <string>
#include <vector>

namespace varnomel::cli {

using Args = std::vector<std::string>;

int RunList(const Args& args);     // list [--config FILE]
int RunConvert(const Args& args);  // convert CATEGORY VALUE|- UNIT [--config FILE] [--decimals N]
                                   // [--thousands on|off] [--significant on|off] [--header]
int RunCalc(const Args& args);     // calc EXPR | calc -
int RunFind(const Args& args);     // find QUERY [--config FILE]
int RunRates(const Args& args);    // rates [--update] [--config FILE]
int RunWhere(const Args& args);    // where
int RunCnyUpper(const Args& args);  // cny-upper AMOUNT | cny-upper -
int RunHistory(const Args& args);  // history [--clear] [--config FILE]

}  // namespace varnomel::cli
