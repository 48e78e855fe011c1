// varnomel-cli find: the units a query finds by name, pinyin or symbol, best first, as the main
// window's find box lists them.
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "core/catalogue/categorysource.h"
#include "core/config/configfile.h"
#include "core/find/find.h"
#include "core/money/rates.h"

namespace varnomel::cli {

int RunFind(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config"}, &o); !error.empty()) return BadUse(error);
  if (o.positional.empty()) return BadUse("find needs a QUERY (see varnomel-cli --help)");
  // Blanks do not matter to a query, so "find ying chi" is the query "ying chi".
  std::string query;
  for (const std::string& word : o.positional) query += (query.empty() ? "" : " ") + word;
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const CategorySource source(LoadConfig(config));
  FindIndex index(source.file());
  // The currencies as the window lists them: those of the cached rates, or without any the
  // currencies of the daily rates.
  if (const int currencies = source.currencies())
    index.setUnits(
        source.load(currencies, LoadCachedRates(RatesCachePath(config.path()), TodayDate())));
  for (const FindMatch& m : index.find(query))
    std::printf("%d\t%d\t%.*s\n", m.category, m.unitIndex, static_cast<int>(m.name.size()),
                m.name.data());
  return 0;
}

}  // namespace varnomel::cli
