#include "core/money/rates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>

#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/config/settings.h"
#include "core/money/currencies.h"
#include "core/money/ratescache.h"
#include "core/money/ratesxml.h"
#include "core/platform/clock.h"
#include "core/platform/files.h"
#include "core/text/numbertext.h"
#include "core/text/textops.h"

namespace varnomel {

using ratescache::CheckEnvelope;
using ratescache::Fault;
using ratescache::ParseDate;
using ratescache::ReadDay;

const CurrencyRate* ReferenceRates::find(std::string_view code) const {
  for (const CurrencyRate& c : currencies)
    if (c.code == code) return &c;
  return nullptr;
}

RatesCheck ReadReferenceRates(std::string_view xml, std::string_view today, ReferenceRates* rates) {
  *rates = {};
  if (xml.size() > kRatesSizeLimit) return Fault(RatesFault::kTooLarge, "256 KB");
  const RatesXml doc = ReadRatesXml(xml);
  if (RatesCheck check = CheckEnvelope(doc); !check.ok()) return check;
  if (doc.dates.size() > 1) return Fault(RatesFault::kBadDate, doc.dates[1]);
  return ReadDay(doc, 0, doc.rates, today, rates);
}

std::string RatesCachePath(std::string_view configPath) {
  return PathBesideConfig(configPath, kRatesFileName);
}

namespace {

const ratescache::Kind<ReferenceRates> kDaily{
    kRatesSizeLimit, &ReadReferenceRates, [](const ReferenceRates& rates) { return rates.date; }};

RatesUpdate UpdateOf(ratescache::Judged<ReferenceRates> judged) {
  return {judged.outcome, std::move(judged.check), std::move(judged.doc)};
}

}  // namespace

ReferenceRates LoadCachedRates(const std::string& cachePath, std::string_view today,
                               RatesCheck* check) {
  return ratescache::Load(kDaily, cachePath, today, check);
}

RatesUpdate JudgeRatesAnswer(const RatesAnswer& answer, std::string_view today,
                             const ReferenceRates& current) {
  return UpdateOf(ratescache::Judge(kDaily, answer, today, current));
}

bool IsFailedAttempt(const RatesCheck& check) {
  switch (check.fault) {
    case RatesFault::kNoAnswer:
    case RatesFault::kTimedOut:
    case RatesFault::kHttpStatus:
    case RatesFault::kNoStatusLine:
      return true;
    default:
      return false;
  }
}

std::optional<std::chrono::system_clock::time_point> RatesRetryTime(
    int failures, std::chrono::system_clock::time_point failedAt) {
  if (failures < 1 || failures > static_cast<int>(std::size(kRatesRetryDelays))) return {};
  return failedAt + kRatesRetryDelays[failures - 1];
}

RatesUpdate ApplyRatesAnswer(const std::string& cachePath, const RatesAnswer& answer,
                             std::string_view today) {
  return UpdateOf(ratescache::Apply(kDaily, cachePath, answer, today));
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
  category.origin = UnitOrigin::kRates;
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
  const std::string address = ReadSettingText(config, SettingOf(kKeyRatesAddress));
  return text::IsBlank(address) ? std::string(kEcbRatesAddress)
                                : std::string(text::TrimBlanks(address));
}

bool RatesFetchAllowed(const ConfigSnapshot& config) {
  return ReadSetting(config, SettingOf(kKeyFetchRates)) != 0;
}

bool RatesFetchDue(const ConfigSnapshot& config, std::string_view today) {
  if (!RatesFetchAllowed(config)) return false;
  return ReadSettingText(config, SettingOf(kKeyRatesAttempt)) != today;
}

bool RecordRatesAttempt(ConfigFile& config, std::string_view today) {
  return static_cast<bool>(config.Write(kGeneralSection, kKeyRatesAttempt, today));
}

std::string LocalDate(std::chrono::system_clock::time_point moment) {
  const std::tm local = platform::LocalTime(std::chrono::system_clock::to_time_t(moment));
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

std::string LocalClockTime(std::chrono::system_clock::time_point moment) {
  const std::tm local = platform::LocalTime(std::chrono::system_clock::to_time_t(moment));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
  return text;
}

std::string TodayDate() { return LocalDate(std::chrono::system_clock::now()); }

}  // namespace varnomel
