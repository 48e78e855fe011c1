#include "core/money/rates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/currencies.h"
#include "core/money/ratesxml.h"
#include "core/platform/files.h"
#include "core/text/numbertext.h"
#include "core/text/textops.h"

namespace varnomel {

namespace {

RatesCheck Fault(RatesFault fault, std::string detail = {}) { return {fault, std::move(detail)}; }

// A calendar date written YYYY-MM-DD, as a day count.
bool ParseDate(std::string_view text, std::chrono::sys_days* day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                         std::chrono::month{static_cast<unsigned>(parts[1])},
                                         std::chrono::day{static_cast<unsigned>(parts[2])}};
  if (!date.ok()) return false;
  *day = std::chrono::sys_days{date};
  return true;
}

bool IsCurrencyCode(std::string_view code) {
  return code.size() == 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Page order: the table's order, then unknown codes by code.
bool BeforeOnPage(const CurrencyRate& a, const CurrencyRate& b) {
  const std::size_t ra = CurrencyRank(a.code), rb = CurrencyRank(b.code);
  return ra != rb ? ra < rb : a.code < b.code;
}

enum class FileRead { kOk, kAbsent, kUnreadable };

// The whole cache file; one larger than the limit is read no further than its size.
FileRead ReadCacheFile(const std::string& path, std::string* bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kRatesSizeLimit) {
    bytes->assign(kRatesSizeLimit + 1, ' ');  // enough for ReadReferenceRates to refuse it
    return FileRead::kOk;
  }
  switch (platform::ReadWholeFile(path, bytes)) {
    case platform::ReadResult::kOk:
      return FileRead::kOk;
    case platform::ReadResult::kAbsent:
      return FileRead::kAbsent;
    case platform::ReadResult::kUnreadable:
      break;
  }
  return FileRead::kUnreadable;
}

}  // namespace

const CurrencyRate* ReferenceRates::find(std::string_view code) const {
  for (const CurrencyRate& c : currencies)
    if (c.code == code) return &c;
  return nullptr;
}

RatesCheck ReadReferenceRates(std::string_view xml, std::string_view today, ReferenceRates* rates) {
  *rates = {};
  if (xml.size() > kRatesSizeLimit) return Fault(RatesFault::kTooLarge);
  const RatesXml doc = ReadRatesXml(xml);
  if (!doc.wellFormed) return Fault(RatesFault::kNotWellFormed, doc.error);
  if (!doc.euroEnvelope || doc.foreignCube) return Fault(RatesFault::kNotEuroRates);
  if (doc.dates.empty()) return Fault(RatesFault::kNoDate);
  std::chrono::sys_days day, now;
  if (doc.dates.size() > 1) return Fault(RatesFault::kBadDate, doc.dates[1]);
  if (!ParseDate(doc.dates[0], &day)) return Fault(RatesFault::kBadDate, doc.dates[0]);
  if (ParseDate(today, &now) && day > now + std::chrono::days{1})
    return Fault(RatesFault::kFutureDate, doc.dates[0]);

  ReferenceRates read;
  read.date = doc.dates[0];
  read.sender = doc.sender;
  std::set<std::string> seen;
  for (const RatesXmlRate& r : doc.rates) {
    if (!IsCurrencyCode(r.currency) || !r.dated || !seen.insert(r.currency).second)
      return Fault(RatesFault::kBadCurrency, r.currency);
    if (!IsUsableFactorNumber(r.rate)) return Fault(RatesFault::kBadRate, r.currency);
    const double value = FactorValue(r.rate);
    if (r.currency == "EUR") {
      if (value != 1) return Fault(RatesFault::kNotEuroRates);
      continue;  // added below like any other euro
    }
    read.currencies.push_back({r.currency, std::string(text::TrimBlanks(r.rate)), value});
  }
  if (!read.find("CNY")) return Fault(RatesFault::kNoCny);
  read.currencies.push_back({"EUR", "1", 1.0});
  std::stable_sort(read.currencies.begin(), read.currencies.end(), BeforeOnPage);
  *rates = std::move(read);
  return {};
}

std::string RatesCachePath(std::string_view configPath) {
  // Windows takes "/" as well as its own separator.
  const std::size_t slash = configPath.find_last_of(platform::kPathSeparator == '/' ? "/" : "\\/");
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : configPath.substr(0, slash + 1);
  return std::string(folder) + std::string(kRatesFileName);
}

ReferenceRates LoadCachedRates(const std::string& cachePath, std::string_view today,
                               RatesCheck* check) {
  ReferenceRates rates;
  std::string bytes;
  RatesCheck result;
  switch (ReadCacheFile(cachePath, &bytes)) {
    case FileRead::kAbsent:
      result = Fault(RatesFault::kNoCache, cachePath);
      break;
    case FileRead::kUnreadable:
      result = Fault(RatesFault::kUnreadable, cachePath);
      break;
    case FileRead::kOk:
      result = ReadReferenceRates(bytes, today, &rates);
      break;
  }
  if (check) *check = std::move(result);
  return rates;
}

RatesUpdate ApplyRatesAnswer(const std::string& cachePath, const RatesAnswer& answer,
                             std::string_view today) {
  RatesUpdate update;
  update.rates = LoadCachedRates(cachePath, today);
  if (!answer.replied) {
    update.check = Fault(RatesFault::kNoAnswer);
    return update;
  }
  if (answer.status == 0) {
    update.check = Fault(RatesFault::kNoStatusLine);
    return update;
  }
  if (answer.status < 200 || answer.status > 299) {
    update.check = Fault(RatesFault::kHttpStatus, std::to_string(answer.status));
    return update;
  }
  ReferenceRates fresh;
  update.check = ReadReferenceRates(answer.body, today, &fresh);
  if (!update.check.ok()) return update;
  // The window and varnomel-cli may both be storing an answer: the cache is compared and written
  // by one at a time, so that older rates never replace newer ones.
  const platform::FileLock lock(cachePath + ".lock");
  std::string cached;
  const bool haveCache = ReadCacheFile(cachePath, &cached) == FileRead::kOk;
  if (!haveCache || !ReadReferenceRates(cached, today, &update.rates).ok()) update.rates = {};
  if (!update.rates.empty() && fresh.date < update.rates.date) {
    update.check = Fault(RatesFault::kOlderThanCache, fresh.date);
    return update;
  }
  if (haveCache && cached == answer.body) {
    update.outcome = RatesUpdate::Outcome::kAlreadyCurrent;
  } else if (lock.locked() && platform::ReplaceFileAtomically(cachePath, answer.body)) {
    update.outcome = RatesUpdate::Outcome::kReplaced;
  } else {
    update.outcome = RatesUpdate::Outcome::kNotStored;
    update.check = Fault(RatesFault::kNotStored, cachePath);
  }
  update.rates = std::move(fresh);
  return update;
}

int RatesAgeDays(const ReferenceRates& rates, std::string_view today) {
  std::chrono::sys_days day, now;
  if (rates.empty() || !ParseDate(rates.date, &day) || !ParseDate(today, &now) || day >= now)
    return 0;
  return static_cast<int>((now - day).count());
}

RatesStatus DescribeRates(const ReferenceRates& rates, std::string_view today,
                          const RatesCheck& lastCheck) {
  RatesStatus status;
  status.available = !rates.empty();
  status.date = rates.date;
  const int age = RatesAgeDays(rates, today);
  if (age > kRatesStaleDays) status.staleDays = age;
  status.lastCheck = lastCheck;
  return status;
}

Category CurrencyCategory(const ReferenceRates& rates) {
  Category category;
  category.number = kCurrencyCategory;
  int index = CategoryStart(kCurrencyCategory);
  const auto add = [&](std::string_view code, std::string factorText, double factor) {
    if (category.units.size() >= static_cast<std::size_t>(kUnitsPerCategory)) return;
    Unit unit;
    unit.index = ++index;
    const CurrencyName* named = FindCurrency(code);
    unit.name = std::string(named ? named->name : code);
    unit.symbol = std::string(code);
    unit.factorText = std::move(factorText);
    unit.factor = factor;
    category.units.push_back(std::move(unit));
  };
  if (rates.empty()) {
    for (const CurrencyName& c : kCurrencyNames)
      if (c.daily) add(c.code, {}, 0);
  }
  for (const CurrencyRate& c : rates.currencies) add(c.code, c.text, c.perEuro);
  return category;
}

std::string RatesAddress(const ConfigSnapshot& config) {
  const std::string address = config.Read(kGeneralSection, kKeyRatesAddress);
  return text::IsBlank(address) ? std::string(kEcbRatesAddress)
                                : std::string(text::TrimBlanks(address));
}

bool RatesFetchDue(const ConfigSnapshot& config, std::string_view today) {
  if (!SwitchIsOn(config.Read(kGeneralSection, kKeyFetchRates))) return false;
  return config.Read(kGeneralSection, kKeyRatesAttempt) != today;
}

bool RecordRatesAttempt(ConfigFile& config, std::string_view today) {
  return static_cast<bool>(config.Write(kGeneralSection, kKeyRatesAttempt, today));
}

std::string TodayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace varnomel
