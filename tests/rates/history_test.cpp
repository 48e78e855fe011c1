// The rates of the last 90 days: the checks of a history document, its cache file beside
// rates.xml, and the trend of a currency against the yuan that the currency page draws.
#include "core/money/rateshistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "tests/support/files.h"
#include "tests/support/ratesdocument.h"

namespace varnomel {
namespace {

namespace fs = std::filesystem;
using test::HistoryDays;
using test::HistoryDocument;
using test::RateList;
using test::ReadBytes;
using test::WriteBytes;

constexpr const char* kToday = "2027-01-05";

RateList Day(const char* usd, const char* cny = "7.80") {
  RateList rates = {{"USD", usd}, {"JPY", "160.00"}};
  if (cny) rates.emplace_back("CNY", cny);
  return rates;
}

// Four working days over a weekend, the newest yesterday.
HistoryDays FourDays() {
  return {{"2026-12-30", Day("1.04")},
          {"2026-12-31", Day("1.05")},
          {"2027-01-01", Day("1.00")},
          {"2027-01-04", Day("1.20")}};
}

RatesCheck Read(const std::string& xml, RatesHistory* history = nullptr) {
  RatesHistory scratch;
  return ReadRatesHistory(xml, kToday, history ? history : &scratch);
}

TEST(RatesHistory, EveryDayOldestFirstWithItsRates) {
  RatesHistory history;
  ASSERT_TRUE(Read(HistoryDocument(FourDays()), &history).ok());
  ASSERT_EQ(history.days.size(), 4u);
  EXPECT_EQ(history.days.front().date, "2026-12-30");
  EXPECT_EQ(history.lastDate(), "2027-01-04");
  EXPECT_EQ(history.days[1].find("USD")->perEuro, 1.05);
  EXPECT_EQ(history.days[1].find("EUR")->perEuro, 1.0);
  EXPECT_EQ(history.days[1].sender, "European Central Bank");
}

struct BadHistory {
  const char* name;
  std::string xml;
  RatesFault fault;
};

class RefusedHistory : public ::testing::TestWithParam<BadHistory> {};

TEST_P(RefusedHistory, GivesNoDaysAndSaysWhy) {
  RatesHistory history;
  history.days.resize(3);  // left over from before
  EXPECT_EQ(Read(GetParam().xml, &history).fault, GetParam().fault);
  EXPECT_TRUE(history.empty());
}

std::string Cut(std::string text, std::size_t keep) { return text.substr(0, keep); }

HistoryDays With(HistoryDays days, std::size_t i, RateList rates) {
  days[i].second = std::move(rates);
  return days;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedHistory,
    ::testing::Values(
        BadHistory{"DamagedHalfway", Cut(HistoryDocument(FourDays()), 400),
                   RatesFault::kNotWellFormed},
        BadHistory{"NotRatesAtAll", "<html><body>maintenance</body></html>",
                   RatesFault::kNotEuroRates},
        BadHistory{"NoDays", HistoryDocument({}), RatesFault::kNoDate},
        BadHistory{"ADayTwice",
                   HistoryDocument({{"2027-01-04", Day("1.1")}, {"2027-01-04", Day("1.2")}}),
                   RatesFault::kBadDate},
        BadHistory{"NoCalendarDate", HistoryDocument({{"2027-02-30", Day("1.1")}}),
                   RatesFault::kBadDate},
        BadHistory{"ADayInTheFuture", HistoryDocument({{"2027-01-09", Day("1.1")}}),
                   RatesFault::kFutureDate},
        BadHistory{"ADayWithoutTheYuan", HistoryDocument(With(FourDays(), 2, Day("1.1", nullptr))),
                   RatesFault::kNoCny},
        BadHistory{"AZeroRate", HistoryDocument(With(FourDays(), 1, Day("0"))),
                   RatesFault::kBadRate},
        BadHistory{"ACodeTwiceInADay",
                   HistoryDocument(With(FourDays(), 0, {{"USD", "1"}, {"USD", "2"}, {"CNY", "7"}})),
                   RatesFault::kBadCurrency},
        BadHistory{"LargerThanAMegabyte",
                   HistoryDocument(FourDays()) + std::string(kHistorySizeLimit, ' '),
                   RatesFault::kTooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of its own for config.dat and the cache files.
class HistoryFiles : public ::testing::Test {
 protected:
  static RatesAnswer Answer(std::string body) { return {true, 200, std::move(body)}; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  varnomel::testing::TempDir dir_;
  const std::string cache_ = HistoryCachePath((dir_.path() / "config.dat").string());
};

TEST_F(HistoryFiles, TheCacheLiesBesideTheDaysRatesAndTakesAGoodAnswerVerbatim) {
  EXPECT_EQ(cache_, (dir_.path() / "rates-90d.xml").string());
  RatesCheck check;
  EXPECT_TRUE(LoadCachedHistory(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kNoCache);

  const std::string body = HistoryDocument(FourDays());
  const HistoryUpdate update = ApplyHistoryAnswer(cache_, Answer(body), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(update.history.lastDate(), "2027-01-04");
  EXPECT_EQ(ReadBytes(cache_), body);
  EXPECT_EQ(LoadCachedHistory(cache_, kToday), update.history);
  EXPECT_EQ(ApplyHistoryAnswer(cache_, Answer(body), kToday).outcome,
            RatesUpdate::Outcome::kAlreadyCurrent);
  EXPECT_EQ(Files(), (std::vector<std::string>{"rates-90d.xml", "rates-90d.xml.lock"}));
}

TEST_F(HistoryFiles, AnOlderOrBadAnswerKeepsTheCache) {
  const std::string cached = HistoryDocument(FourDays());
  WriteBytes(cache_, cached);
  HistoryDays older = FourDays();
  older.pop_back();  // ends 2027-01-01
  HistoryUpdate update = ApplyHistoryAnswer(cache_, Answer(HistoryDocument(older)), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kRefused);
  EXPECT_EQ(update.check.fault, RatesFault::kOlderThanCache);
  EXPECT_EQ(update.history.lastDate(), "2027-01-04");
  update = ApplyHistoryAnswer(cache_, {true, 503, "busy"}, kToday);
  EXPECT_EQ(update.check.fault, RatesFault::kHttpStatus);
  update = ApplyHistoryAnswer(cache_, Answer(Cut(cached, 300)), kToday);
  EXPECT_EQ(update.check.fault, RatesFault::kNotWellFormed);
  EXPECT_EQ(update.history.lastDate(), "2027-01-04");
  EXPECT_EQ(ReadBytes(cache_), cached);
}

TEST_F(HistoryFiles, ADamagedCacheIsNoHistoryUntilAGoodAnswerReplacesIt) {
  WriteBytes(cache_, Cut(HistoryDocument(FourDays()), 500));
  RatesCheck check;
  EXPECT_TRUE(LoadCachedHistory(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kNotWellFormed);
  HistoryDays older = FourDays();
  older.pop_back();
  const std::string body = HistoryDocument(older);
  EXPECT_EQ(ApplyHistoryAnswer(cache_, Answer(body), kToday).outcome,
            RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(ReadBytes(cache_), body);
}

TEST(JudgeHistoryAnswer, InMemoryAgainstTheHistoryInForce) {
  RatesHistory current;
  ASSERT_TRUE(Read(HistoryDocument(FourDays()), &current).ok());
  HistoryDays newer = FourDays();
  newer.push_back({"2027-01-05", Day("1.10")});
  HistoryUpdate update = JudgeHistoryAnswer({true, 200, HistoryDocument(newer)}, kToday, current);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kInMemory);
  EXPECT_EQ(update.history.lastDate(), "2027-01-05");
  update = JudgeHistoryAnswer({true, 200, HistoryDocument(FourDays())}, kToday, current);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kAlreadyCurrent);
  newer.resize(2);
  update = JudgeHistoryAnswer({true, 200, HistoryDocument(newer)}, kToday, current);
  EXPECT_EQ(update.check.fault, RatesFault::kOlderThanCache);
  EXPECT_EQ(update.history, current);
}

TEST(HistoryWanted, WhenThereIsNoneOrItEndsBeforeTheRates) {
  RatesHistory history;
  ReferenceRates rates;
  rates.date = "2027-01-04";
  rates.currencies = {{"CNY", "7.8", 7.8}};
  EXPECT_TRUE(HistoryWanted(history, rates));
  ASSERT_TRUE(Read(HistoryDocument(FourDays()), &history).ok());
  EXPECT_FALSE(HistoryWanted(history, rates));
  rates.date = "2027-01-05";
  EXPECT_TRUE(HistoryWanted(history, rates));
}

TEST(HistoryAddress, TheKeyOrTheFolderOfTheDaysFile) {
  const auto address = [](const std::string& general) {
    return HistoryAddress(ConfigSnapshot::FromBytes("\xEF\xBB\xBF[通用设置]\n" + general));
  };
  EXPECT_EQ(address(""), "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-hist-90d.xml");
  EXPECT_EQ(address("汇率地址=http://mirror.example/fx/daily.xml?x=1\n"),
            "http://mirror.example/fx/eurofxref-hist-90d.xml");
  EXPECT_EQ(address("汇率地址=http://mirror.example\n"),
            "http://mirror.example/eurofxref-hist-90d.xml");
  EXPECT_EQ(address("汇率地址=http://a.example/d.xml\n汇率历史地址= http://b.example/h.xml \n"),
            "http://b.example/h.xml");
}

std::vector<std::string> Dates(const Trend& trend) {
  std::vector<std::string> dates;
  for (const TrendPoint& p : trend.points) dates.push_back(p.date);
  return dates;
}

TEST(CurrencyTrend, YuanPerUnitOnEachDayWithItsLowestAndHighest) {
  RatesHistory history;
  ASSERT_TRUE(Read(HistoryDocument(FourDays()), &history).ok());
  const Trend trend = CurrencyTrend(history, "USD", kToday);
  ASSERT_EQ(trend.points.size(), 4u);
  EXPECT_EQ(trend.code, "USD");
  EXPECT_DOUBLE_EQ(trend.points[0].yuan, 7.80 / 1.04);
  EXPECT_DOUBLE_EQ(trend.points[3].yuan, 7.80 / 1.20);
  // By date: the weekend is a gap of days, not of points.
  EXPECT_EQ(trend.points[0].day, 0);
  EXPECT_EQ(trend.points[2].day, 2);
  EXPECT_EQ(trend.points[3].day, 5);
  EXPECT_EQ(trend.highest, 2u);  // 1.00 dollars a euro: the dollar at its dearest
  EXPECT_EQ(trend.lowest, 3u);
  // The euro against the yuan is the yuan's own rate.
  EXPECT_DOUBLE_EQ(CurrencyTrend(history, "EUR", kToday).points[1].yuan, 7.80);
}

TEST(CurrencyTrend, DaysWithoutTheRateAreLeftOut) {
  HistoryDays days = FourDays();
  days[1].second = {{"JPY", "160.00"}, {"CNY", "7.80"}};  // no dollar that day
  RatesHistory history;
  ASSERT_TRUE(Read(HistoryDocument(days), &history).ok());
  EXPECT_EQ(Dates(CurrencyTrend(history, "USD", kToday)),
            (std::vector<std::string>{"2026-12-30", "2027-01-01", "2027-01-04"}));
  EXPECT_EQ(CurrencyTrend(history, "JPY", kToday).points.size(), 4u);
}

TEST(CurrencyTrend, NothingToDrawRatherThanAFlatLine) {
  RatesHistory history;
  ASSERT_TRUE(Read(HistoryDocument(FourDays()), &history).ok());
  EXPECT_TRUE(CurrencyTrend(RatesHistory{}, "USD", kToday).empty());
  EXPECT_TRUE(CurrencyTrend(history, "CNY", kToday).empty());
  EXPECT_TRUE(CurrencyTrend(history, "GBP", kToday).empty());  // not in the history
  // The history's days are all older than 90 days before the day shown.
  EXPECT_TRUE(CurrencyTrend(history, "USD", "2027-06-01").empty());
  // Only the newest day is within them: one day is no line.
  EXPECT_TRUE(CurrencyTrend(history, "USD", "2027-04-04").empty());
  EXPECT_EQ(CurrencyTrend(history, "USD", "2027-03-30").points.size(), 4u);
}

}  // namespace
}  // namespace varnomel
