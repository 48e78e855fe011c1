#include "core/money/rateshistory.h"

#include <algorithm>
#include <span>

#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/ratescache.h"
#include "core/money/ratesxml.h"
#include "core/text/textops.h"

namespace varnomel {

using ratescache::Fault;

std::string RatesHistory::lastDate() const { return days.empty() ? std::string() : days.back().date; }

RatesCheck ReadRatesHistory(std::string_view xml, std::string_view today, RatesHistory* history) {
  *history = {};
  if (xml.size() > kHistorySizeLimit) return Fault(RatesFault::kTooLarge, "1 MB");
  const RatesXml doc = ReadRatesXml(xml);
  if (RatesCheck check = ratescache::CheckEnvelope(doc); !check.ok()) return check;
  RatesHistory read;
  read.days.reserve(doc.dates.size());
  // Each day's rates follow one another in the document, in the order of the days.
  const std::span<const RatesXmlRate> all(doc.rates);
  std::size_t begin = 0;
  for (std::size_t day = 0; day < doc.dates.size(); ++day) {
    std::size_t end = begin;
    while (end < all.size() && all[end].day == day) ++end;
    ReferenceRates rates;
    if (RatesCheck check = ratescache::ReadDay(doc, day, all.subspan(begin, end - begin), today,
                                               &rates);
        !check.ok())
      return check;
    read.days.push_back(std::move(rates));
    begin = end;
  }
  // A rate whose day is out of the order above belongs to none read.
  if (begin != all.size()) return Fault(RatesFault::kBadCurrency, all[begin].currency);
  // The publisher lists the newest day first.
  std::sort(read.days.begin(), read.days.end(),
            [](const ReferenceRates& a, const ReferenceRates& b) { return a.date < b.date; });
  for (std::size_t i = 1; i < read.days.size(); ++i)
    if (read.days[i].date == read.days[i - 1].date)
      return Fault(RatesFault::kBadDate, read.days[i].date);
  *history = std::move(read);
  return {};
}

std::string HistoryCachePath(std::string_view configPath) {
  std::string path = RatesCachePath(configPath);
  path.replace(path.size() - kRatesFileName.size(), kRatesFileName.size(), kRatesHistoryFileName);
  return path;
}

namespace {

const ratescache::Kind<RatesHistory> kNinetyDays{
    kHistorySizeLimit, &ReadRatesHistory, [](const RatesHistory& h) { return h.lastDate(); }};

HistoryUpdate UpdateOf(ratescache::Judged<RatesHistory> judged) {
  return {judged.outcome, std::move(judged.check), std::move(judged.doc)};
}

}  // namespace

RatesHistory LoadCachedHistory(const std::string& cachePath, std::string_view today,
                               RatesCheck* check) {
  return ratescache::Load(kNinetyDays, cachePath, today, check);
}

HistoryUpdate ApplyHistoryAnswer(const std::string& cachePath, const RatesAnswer& answer,
                                 std::string_view today) {
  return UpdateOf(ratescache::Apply(kNinetyDays, cachePath, answer, today));
}

HistoryUpdate JudgeHistoryAnswer(const RatesAnswer& answer, std::string_view today,
                                 const RatesHistory& current) {
  return UpdateOf(ratescache::Judge(kNinetyDays, answer, today, current));
}

bool HistoryWanted(const RatesHistory& history, const ReferenceRates& rates) {
  return history.empty() || (!rates.empty() && history.lastDate() < rates.date);
}

std::string HistoryAddress(const ConfigSnapshot& config) {
  const std::string address = config.Read(kGeneralSection, kKeyHistoryAddress);
  if (!text::IsBlank(address)) return std::string(text::TrimBlanks(address));
  // The publisher keeps both files in one folder, and so does a mirror of it.
  std::string daily = RatesAddress(config);
  const std::size_t query = daily.find_first_of("?#");
  if (query != std::string::npos) daily.erase(query);
  const std::size_t slash = daily.rfind('/');
  const std::size_t scheme = daily.find("://");
  if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3))
    return daily + "/" + std::string(kHistoryFileOnServer);
  return daily.substr(0, slash + 1) + std::string(kHistoryFileOnServer);
}

Trend CurrencyTrend(const RatesHistory& history, std::string_view code, std::string_view today) {
  Trend trend;
  trend.code = std::string(code);
  std::chrono::sys_days now, first{};
  if (code == "CNY" || !ratescache::ParseDate(today, &now)) return trend;
  for (const ReferenceRates& day : history.days) {
    std::chrono::sys_days date;
    const CurrencyRate* yuan = day.find("CNY");
    const CurrencyRate* other = day.find(code);
    if (!yuan || !other || !ratescache::ParseDate(day.date, &date)) continue;
    if (date > now + std::chrono::days{1} || date < now - std::chrono::days{kTrendDays}) continue;
    if (trend.points.empty()) first = date;
    // Both are units per euro: one of the currency is yuan / other yuan.
    trend.points.push_back(
        {day.date, static_cast<int>((date - first).count()), yuan->perEuro / other->perEuro});
  }
  // One day is no trend: a line needs two.
  if (trend.points.size() < 2) {
    trend.points.clear();
    return trend;
  }
  const auto byValue = [](const TrendPoint& a, const TrendPoint& b) { return a.yuan < b.yuan; };
  trend.lowest = static_cast<std::size_t>(
      std::min_element(trend.points.begin(), trend.points.end(), byValue) - trend.points.begin());
  trend.highest = static_cast<std::size_t>(
      std::max_element(trend.points.begin(), trend.points.end(), byValue) - trend.points.begin());
  return trend;
}

}  // namespace varnomel
