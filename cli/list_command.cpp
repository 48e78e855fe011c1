// varnomel-cli list: every category and its units as the main window loads them, each factor as
// the shortest text of the value read, each rule of config.dat as it reads.
#include <cstdio>

#include "cli/options.h"
#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"

namespace varnomel::cli {

namespace {

// A factor as the shortest text of its value; a rule as its text reads it.
std::string ListedFactor(const Unit& unit) {
  ConversionRule rule;
  if (ReadRuleText(unit.factorText, &rule)) return RuleText(rule);
  return ShortestNumberText(unit.factor);
}

}  // namespace

int RunList(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config"}, &o); !error.empty()) return BadUse(error);
  if (!o.positional.empty())
    return BadUse("list takes no arguments, got '" + o.positional[0] + "'");
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const ConfigSnapshot file = LoadConfig(config);
  for (int n = 1; n <= kCategoryCount; ++n) {
    std::printf("%d\t%s\n", n, ReadCategoryCaption(file, n).c_str());
    for (const Unit& u : LoadCategory(file, n).units)
      std::printf("\t%d\t%s\t%s\n", u.index, u.name.c_str(), ListedFactor(u).c_str());
  }
  return 0;
}

}  // namespace varnomel::cli
