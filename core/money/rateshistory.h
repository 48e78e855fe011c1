#pragma once
// The reference rates of the last 90 days (eurofxref-hist-90d.xml): fetched with the day's rates,
// cached beside them as rates-90d.xml with the same checks, and the trend of one currency against
// the yuan that the currency page draws from them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/money/rates.h"

namespace varnomel {

class ConfigSnapshot;

// The history's name on the server, in the folder of the day's file (kEcbRatesAddress).
inline constexpr std::string_view kHistoryFileOnServer = "eurofxref-hist-90d.xml";
// Where the history is fetched from when it is not the folder of 汇率地址.
inline constexpr const char* kKeyHistoryAddress = "汇率历史地址";
// The file holds about 64 working days of some 30 rates: about 80 KB.
inline constexpr std::size_t kHistorySizeLimit = 1024 * 1024;
inline constexpr std::string_view kRatesHistoryFileName = "rates-90d.xml";
// How far back the trend goes.
inline constexpr int kTrendDays = 90;

// Each day's reference rates, the oldest first; empty when there are none.
struct RatesHistory {
  std::vector<ReferenceRates> days;

  bool empty() const { return days.empty(); }
  // The newest day's date; empty for no days.
  std::string lastDate() const;
  bool operator==(const RatesHistory&) const = default;
};

// Reads a history document with the checks of the day's rates for each of its days (see
// ReadReferenceRates), none repeated, at most kHistorySizeLimit bytes. A day that lacks a
// currency is no fault: the currency has no rate that day. On a fault *history is left empty.
RatesCheck ReadRatesHistory(std::string_view xml, std::string_view today, RatesHistory* history);

// rates-90d.xml in the folder of the config.dat at `configPath`.
std::string HistoryCachePath(std::string_view configPath);

// The cached history, read with the same checks as a new one; an absent, unreadable or damaged
// file gives none (why: *check).
RatesHistory LoadCachedHistory(const std::string& cachePath, std::string_view today,
                               RatesCheck* check = nullptr);

struct HistoryUpdate {
  RatesUpdate::Outcome outcome = RatesUpdate::Outcome::kRefused;
  RatesCheck check;
  RatesHistory history;  // in force afterwards
};

// As ApplyRatesAnswer for the day's rates: a good answer whose newest day is not before the
// cached history's is written verbatim over the cache file in one step; anything else keeps it.
HistoryUpdate ApplyHistoryAnswer(const std::string& cachePath, const RatesAnswer& answer,
                                 std::string_view today);
// The same against the history in force, touching no file (no config.dat in use).
HistoryUpdate JudgeHistoryAnswer(const RatesAnswer& answer, std::string_view today,
                                 const RatesHistory& current);

// Whether a fetch of the rates should fetch the history too: there is none, or its newest day is
// before the rates' date.
bool HistoryWanted(const RatesHistory& history, const ReferenceRates& rates);

// The address to fetch: key 汇率历史地址 of 通用设置; when it is absent or blank, the file
// kHistoryFileOnServer in the folder of RatesAddress (the central bank's own by default).
std::string HistoryAddress(const ConfigSnapshot& config);

// A currency's value in yuan on each day of the history within kTrendDays before `today`, the
// oldest first, with the places of its lowest and highest values (the first and last are the
// ends). Days without its rate are left out; fewer than two days, the yuan itself or a currency
// the history does not hold give no points at all: no line is drawn rather than a flat one.
struct TrendPoint {
  std::string date;
  int day = 0;       // days after the first point's date
  double yuan = 0;   // how many yuan one of the currency was
};
struct Trend {
  std::string code;
  std::vector<TrendPoint> points;
  std::size_t lowest = 0, highest = 0;  // indices into points; first and last are the ends

  bool empty() const { return points.empty(); }
};
Trend CurrencyTrend(const RatesHistory& history, std::string_view code, std::string_view today);

}  // namespace varnomel
