#pragma once
// Euro reference rates documents for the tests, laid out as the European Central Bank writes its
// daily file, with the rates it published on one day.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/money/rates.h"

namespace varnomel::test {

using RateList = std::vector<std::pair<std::string, std::string>>;  // (currency, rate) as written

inline RateList DailyRates() {
  return {{"USD", "1.0866"},  {"JPY", "169.54"},  {"CZK", "24.717"},   {"DKK", "7.4613"},
          {"GBP", "0.85368"}, {"HUF", "388.30"},  {"PLN", "4.2935"},   {"RON", "4.9768"},
          {"SEK", "11.6065"}, {"CHF", "0.9876"},  {"ISK", "149.90"},   {"NOK", "11.6310"},
          {"TRY", "35.027"},  {"AUD", "1.6325"},  {"BRL", "5.5628"},   {"CAD", "1.4795"},
          {"CNY", "7.8551"},  {"HKD", "8.4892"},  {"IDR", "17389.04"}, {"ILS", "4.0170"},
          {"INR", "90.4885"}, {"KRW", "1473.76"}, {"MXN", "18.2385"},  {"MYR", "5.0802"},
          {"NZD", "1.7760"},  {"PHP", "62.869"},  {"SGD", "1.4590"},   {"THB", "39.287"},
          {"ZAR", "19.8064"}};
}

// The rate lines go inside the dated Cube as they stand; `extra` is put inside it after them.
inline std::string RatesDocument(std::string_view date, const RateList& rates = DailyRates(),
                                 std::string_view extra = {}) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
      "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
      "\t<gesmes:Sender>\n"
      "\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
      "\t</gesmes:Sender>\n"
      "\t<Cube>\n"
      "\t\t<Cube time='";
  doc += date;
  doc += "'>\n";
  for (const auto& [currency, rate] : rates)
    doc += "\t\t\t<Cube currency='" + currency + "' rate='" + rate + "'/>\n";
  doc += extra;
  doc += "\t\t</Cube>\n\t</Cube>\n</gesmes:Envelope>\n";
  return doc;
}

// A history document as the 90-day file lays it out: one dated Cube a day, the newest first, each
// with its rates.
using HistoryDays = std::vector<std::pair<std::string, RateList>>;  // (date, its rates)
inline std::string HistoryDocument(const HistoryDays& days) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">"
      "<gesmes:subject>Reference rates</gesmes:subject>"
      "<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender><Cube>";
  for (auto day = days.rbegin(); day != days.rend(); ++day) {
    doc += "<Cube time=\"" + day->first + "\">";
    for (const auto& [currency, rate] : day->second)
      doc += "<Cube currency=\"" + currency + "\" rate=\"" + rate + "\"/>";
    doc += "</Cube>";
  }
  doc += "</Cube></gesmes:Envelope>";
  return doc;
}

// The rates with one currency's rate replaced, or removed when `rate` is null.
inline RateList WithRate(RateList rates, std::string_view currency, const char* rate) {
  for (auto it = rates.begin(); it != rates.end(); ++it) {
    if (it->first != currency) continue;
    if (rate)
      it->second = rate;
    else
      rates.erase(it);
    return rates;
  }
  if (rate) rates.emplace_back(std::string(currency), rate);
  return rates;
}

// The local date `days` before today, YYYY-MM-DD: rates of an age, whatever day the tests run.
inline std::string DaysAgo(int days) {
  const std::string today = TodayDate();
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::year_month_day{
          std::chrono::year{std::stoi(today.substr(0, 4))},
          std::chrono::month{static_cast<unsigned>(std::stoi(today.substr(5, 2)))},
          std::chrono::day{static_cast<unsigned>(std::stoi(today.substr(8, 2)))}}} -
      std::chrono::days{days}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace varnomel::test
