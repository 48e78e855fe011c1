// varnomel-cli rates: the cached currency rates beside config.dat (date, source and each
// currency's units per euro); with --update, fetched first.
#include <cstdio>
#include <string>

#include "cli/lines.h"
#include "cli/options.h"
#include "core/config/configfile.h"
#include "core/money/currencies.h"
#include "core/money/rates.h"
#include "core/platform/files.h"
#include "messages/ratescheck.h"
#ifndef VARNOMEL_NO_FETCH
#include "net/ratesrequest.h"
#endif

namespace varnomel::cli {

namespace {

void PrintTable(const ReferenceRates& rates) {
  LineWriter out;
  out.add("date\t" + rates.date);
  out.add("source\t" + (rates.sender.empty() ? std::string("-") : rates.sender));
  for (const CurrencyRate& c : rates.currencies) {
    const CurrencyName* named = FindCurrency(c.code);
    out.add(c.code + "\t" + std::string(named ? named->name : c.code) + "\t" + c.text);
  }
  out.flush();
}

#ifdef VARNOMEL_NO_FETCH
// A build without the HTTP client (cli/CMakeLists.txt) works on the cached rates alone.
int Update(const ConfigFile&, const std::string&, const std::string&) {
  std::fputs("varnomel-cli: fetching rates is not available in this build (no HTTP client)\n",
             stderr);
  return 1;
}
#else
// Fetches now, whatever the day and the window's switch say. 0 when the cache was replaced or
// is already current, 1 when the answer was refused or could not be stored. Without a config.dat
// in use nothing is written: the rates are shown and not kept.
int Update(const ConfigFile& config, const std::string& cachePath, const std::string& today) {
  const std::string address = RatesAddress(config.Load());
  const bool noConfig = platform::KindOf(config.path()) == platform::PathKind::kAbsent;
  const RatesUpdate update =
      noConfig ? JudgeRatesAnswer(net::FetchRatesAnswer(address), today,
                                  LoadCachedRates(cachePath, today))
               : net::UpdateRates(address, cachePath, today);
  switch (update.outcome) {
    case RatesUpdate::Outcome::kReplaced:
      std::fprintf(stderr, "varnomel-cli: rates of %s stored in %s\n", update.rates.date.c_str(),
                   cachePath.c_str());
      break;
    case RatesUpdate::Outcome::kInMemory:
      std::fprintf(stderr,
                   "varnomel-cli: rates of %s not stored: no config.dat is in use (see "
                   "varnomel-cli where)\n",
                   update.rates.date.c_str());
      break;
    case RatesUpdate::Outcome::kAlreadyCurrent:
      std::fprintf(stderr, "varnomel-cli: the rates of %s are already current\n",
                   update.rates.date.c_str());
      break;
    case RatesUpdate::Outcome::kRefused:
      std::fprintf(stderr, "varnomel-cli: rates from %s refused: %s\n", address.c_str(),
                   messages::RatesCheckText(update.check).c_str());
      if (!update.rates.empty())
        std::fprintf(stderr, "varnomel-cli: keeping the cached rates of %s\n",
                     update.rates.date.c_str());
      return 1;
    case RatesUpdate::Outcome::kNotStored:
      std::fprintf(stderr, "varnomel-cli: %s\n", messages::RatesCheckText(update.check).c_str());
      return 1;
  }
  PrintTable(update.rates);
  return 0;
}
#endif

}  // namespace

int RunRates(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config"}, &o, {"update"}); !error.empty())
    return BadUse(error);
  if (!o.positional.empty())
    return BadUse("rates takes no arguments, got '" + o.positional[0] + "'");
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const std::string cachePath = RatesCachePath(config.path());
  const std::string today = TodayDate();
  if (o.has("update")) return Update(config, cachePath, today);
  RatesCheck check;
  const ReferenceRates rates = LoadCachedRates(cachePath, today, &check);
  if (rates.empty()) {
    std::fprintf(stderr, "varnomel-cli: %s; varnomel-cli rates --update fetches them\n",
                 messages::RatesCheckText(check).c_str());
    return 1;
  }
  PrintTable(rates);
  return 0;
}

}  // namespace varnomel::cli
