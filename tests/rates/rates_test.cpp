// The euro reference rates: the checks of a document, the cache file beside config.dat, the
// staleness texts, the currency category and its conversions, and the daily fetch policy.
#include "core/money/rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/config/configfile.h"
#include "core/find/find.h"
#include "core/text/numbertext.h"
#include "messages/ratescheck.h"
#include "tests/support/ratesdocument.h"

namespace varnomel {
namespace {

namespace fs = std::filesystem;
using test::DailyRates;
using test::RatesDocument;
using test::WithRate;

constexpr const char* kToday = "2026-12-20";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

RatesCheck Check(const std::string& xml, ReferenceRates* rates = nullptr) {
  ReferenceRates scratch;
  return ReadReferenceRates(xml, kToday, rates ? rates : &scratch);
}

std::vector<std::string> Codes(const ReferenceRates& rates) {
  std::vector<std::string> codes;
  for (const CurrencyRate& c : rates.currencies) codes.push_back(c.code);
  return codes;
}

TEST(ReferenceRates, TheDailyFileGivesEveryCurrencyPerEuroInPageOrder) {
  ReferenceRates rates;
  ASSERT_TRUE(Check(RatesDocument("2026-12-18", DailyRates()), &rates).ok());
  EXPECT_EQ(rates.date, "2026-12-18");
  EXPECT_EQ(rates.sender, "European Central Bank");
  // The euro joins its own rates at 1; the thirteen first, then the rest by pinyin.
  EXPECT_EQ(Codes(rates),
            (std::vector<std::string>{"CNY", "USD", "EUR", "HKD", "JPY", "GBP", "KRW", "SGD",
                                      "AUD", "CAD", "CHF", "THB", "MYR", "BRL", "ISK", "PLN",
                                      "DKK", "PHP", "CZK", "RON", "MXN", "ZAR", "NOK", "SEK",
                                      "TRY", "NZD", "HUF", "ILS", "INR", "IDR"}));
  const CurrencyRate* yuan = rates.find("CNY");
  ASSERT_NE(yuan, nullptr);
  EXPECT_EQ(yuan->text, "7.8551");
  EXPECT_EQ(yuan->perEuro, 7.8551);
  EXPECT_EQ(rates.find("EUR")->perEuro, 1.0);
  EXPECT_EQ(rates.find("HUF")->text, "388.30");  // as written, trailing zero and all
  EXPECT_EQ(rates.find("XAU"), nullptr);
}

TEST(ReferenceRates, AcceptsTheEuroAtOneTomorrowsDateAndCodesTheTableDoesNotKnow) {
  ReferenceRates rates;
  const test::RateList more = WithRate(WithRate(DailyRates(), "EUR", "1"), "XAG", "0.0321");
  ASSERT_TRUE(Check(RatesDocument("2026-12-21", more), &rates).ok());
  EXPECT_EQ(rates.date, "2026-12-21");
  EXPECT_EQ(Codes(rates).back(), "XAG");  // after every named currency
  const std::vector<std::string> codes = Codes(rates);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "EUR"), 1);
}

struct BadDocument {
  const char* name;
  std::string xml;
  RatesFault fault;
  std::string detail;  // "*": any
};

class RefusedDocument : public ::testing::TestWithParam<BadDocument> {};

TEST_P(RefusedDocument, GivesNoRatesAndSaysWhy) {
  ReferenceRates rates;
  rates.date = "left over";
  const RatesCheck check = Check(GetParam().xml, &rates);
  EXPECT_EQ(check.fault, GetParam().fault) << check.detail;
  if (GetParam().detail != "*") {
    EXPECT_EQ(check.detail, GetParam().detail);
  }
  EXPECT_TRUE(rates.empty());
  EXPECT_EQ(rates.date, "");
  EXPECT_FALSE(messages::RatesCheckText(check).empty());
}

std::string Cut(const std::string& text, std::size_t size) { return text.substr(0, size); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A document of exactly `size` bytes, made so by a comment.
std::string PaddedTo(std::size_t size) {
  const std::string doc = RatesDocument("2026-12-18");
  const std::string open = "<!--", close = "-->";
  return doc + open + std::string(size - doc.size() - open.size() - close.size(), 'x') + close;
}

const std::string kDaily = RatesDocument("2026-12-18");

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDocument,
    ::testing::Values(
        BadDocument{"Empty", "", RatesFault::kNotWellFormed, "*"},
        BadDocument{"CutOffHalfWay", Cut(kDaily, kDaily.size() / 2), RatesFault::kNotWellFormed,
                    "*"},
        BadDocument{"UnclosedAttribute", Replaced(kDaily, "rate='1.0866'", "rate='1.0866"),
                    RatesFault::kNotWellFormed, "*"},
        BadDocument{"EntitiesThatWouldMultiply",
                    "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\">"
                    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><lol>&b;</lol>",
                    RatesFault::kNotWellFormed, "line 1: a document type declaration"},
        BadDocument{"AnHtmlErrorPage", "<html><body>Service Unavailable</body></html>",
                    RatesFault::kNotEuroRates, ""},
        BadDocument{"RatesOfAnotherVocabulary",
                    Replaced(kDaily, "2002-08-01/eurofxref", "2002-08-01/usdfxref"),
                    RatesFault::kNotEuroRates, ""},
        BadDocument{"EuroAtAnotherRate",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "EUR", "1.1")),
                    RatesFault::kNotEuroRates, ""},
        BadDocument{"NoDate", Replaced(kDaily, " time='2026-12-18'", ""), RatesFault::kNoDate, ""},
        BadDocument{"TwoDates",
                    Replaced(kDaily, "\t</Cube>\n</gesmes",
                             "\t\t<Cube time='2026-12-17'><Cube currency='USD' rate='1.08'/>"
                             "</Cube>\n\t</Cube>\n</gesmes"),
                    RatesFault::kBadDate, "2026-12-17"},
        BadDocument{"NoSuchDay", RatesDocument("2026-02-30"), RatesFault::kBadDate, "2026-02-30"},
        BadDocument{"DateWrittenOtherwise", RatesDocument("18.12.2026"), RatesFault::kBadDate,
                    "18.12.2026"},
        BadDocument{"DateAfterTomorrow", RatesDocument("2026-12-22"), RatesFault::kFutureDate,
                    "2026-12-22"},
        BadDocument{"FarFutureDate", RatesDocument("2099-01-01"), RatesFault::kFutureDate,
                    "2099-01-01"},
        BadDocument{"NoYuan", RatesDocument("2026-12-18", WithRate(DailyRates(), "CNY", nullptr)),
                    RatesFault::kNoCny, ""},
        BadDocument{"ZeroRate", RatesDocument("2026-12-18", WithRate(DailyRates(), "USD", "0")),
                    RatesFault::kBadRate, "USD"},
        BadDocument{"NegativeRate",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "JPY", "-169.54")),
                    RatesFault::kBadRate, "JPY"},
        BadDocument{"RateNotANumber",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "CNY", "NaN")),
                    RatesFault::kBadRate, "CNY"},
        BadDocument{"RateInfinite",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "GBP", "1e999")),
                    RatesFault::kBadRate, "GBP"},
        BadDocument{"RateEmpty", RatesDocument("2026-12-18", WithRate(DailyRates(), "CHF", "")),
                    RatesFault::kBadRate, "CHF"},
        BadDocument{"RateIsARuleOfConfigDat",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "CHF", "=1/x")),
                    RatesFault::kBadRate, "CHF"},
        BadDocument{"RateMissing",
                    RatesDocument("2026-12-18", DailyRates(), "<Cube currency='XAU'/>"),
                    RatesFault::kBadRate, "XAU"},
        BadDocument{"CodeInLowerCase",
                    RatesDocument("2026-12-18", WithRate(DailyRates(), "usd", "1.08")),
                    RatesFault::kBadCurrency, "usd"},
        BadDocument{"RateWithoutCode",
                    RatesDocument("2026-12-18", DailyRates(), "<Cube rate='2'/>"),
                    RatesFault::kBadCurrency, ""},
        BadDocument{"CurrencyListedTwice",
                    RatesDocument("2026-12-18", DailyRates(), "<Cube currency='USD' rate='1.2'/>"),
                    RatesFault::kBadCurrency, "USD"},
        BadDocument{"RateOutsideTheDatedCube",
                    Replaced(kDaily, "\t</Cube>\n</gesmes",
                             "\t<Cube currency='SEK' rate='11'/>\n\t</Cube>\n</gesmes"),
                    RatesFault::kBadCurrency, "SEK"},
        BadDocument{"OneByteTooLarge", PaddedTo(kRatesSizeLimit + 1), RatesFault::kTooLarge, "256 KB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceRates, TheSizeLimitItselfIsAllowed) {
  EXPECT_TRUE(Check(PaddedTo(kRatesSizeLimit)).ok());
}

TEST(ReferenceRates, EveryFaultHasItsTextsWithTheDetail) {
  EXPECT_EQ(messages::RatesCheckText({RatesFault::kHttpStatus, "404"}), "服务器答复错误 HTTP 404");
  EXPECT_EQ(messages::RatesCheckText({}), "");
  for (int f = static_cast<int>(RatesFault::kNoAnswer);
       f <= static_cast<int>(RatesFault::kUnreadable); ++f) {
    const RatesCheck check{static_cast<RatesFault>(f), "X"};
    EXPECT_FALSE(messages::RatesCheckText(check).empty()) << f;
  }
}

// A folder of its own for config.dat and rates.xml.
class RatesFiles : public ::testing::Test {
 protected:
  RatesFiles() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() /
           ("varnomel-rates-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    fs::create_directories(dir_);
    cache_ = RatesCachePath((dir_ / "config.dat").string());
  }
  ~RatesFiles() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static RatesAnswer Answer(int status, std::string body) {
    return {true, status, std::move(body)};
  }
  // What the folder holds, by name: no temporary file may be left in it.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::string cache_;
};

TEST_F(RatesFiles, TheCacheLiesBesideConfigDat) {
  EXPECT_EQ(cache_, (dir_ / "rates.xml").string());
  EXPECT_EQ(RatesCachePath("/opt/varnomel/config.dat"), "/opt/varnomel/rates.xml");
  EXPECT_EQ(RatesCachePath("config.dat"), "rates.xml");
}

TEST_F(RatesFiles, AGoodAnswerBecomesTheCacheVerbatim) {
  RatesCheck check;
  EXPECT_TRUE(LoadCachedRates(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kNoCache);

  const std::string body = RatesDocument("2026-12-18");
  const RatesUpdate update = ApplyRatesAnswer(cache_, Answer(200, body), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced);
  EXPECT_TRUE(update.check.ok());
  EXPECT_EQ(update.rates.date, "2026-12-18");
  EXPECT_EQ(ReadBytes(cache_), body);
  const ReferenceRates cached = LoadCachedRates(cache_, kToday, &check);
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(cached.date, "2026-12-18");
  EXPECT_EQ(Codes(cached), Codes(update.rates));
  EXPECT_EQ(Files(), (std::vector<std::string>{"rates.xml", "rates.xml.lock"}));
}

TEST_F(RatesFiles, TheSameAnswerAgainIsAlreadyCurrentAndANewerOrCorrectedOneReplacesIt) {
  const std::string first = RatesDocument("2026-12-17");
  ASSERT_EQ(ApplyRatesAnswer(cache_, Answer(200, first), kToday).outcome,
            RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(ApplyRatesAnswer(cache_, Answer(200, first), kToday).outcome,
            RatesUpdate::Outcome::kAlreadyCurrent);
  const std::string corrected =
      RatesDocument("2026-12-17", WithRate(DailyRates(), "USD", "1.0870"));
  const RatesUpdate update = ApplyRatesAnswer(cache_, Answer(200, corrected), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(update.rates.find("USD")->text, "1.0870");
  const std::string newer = RatesDocument("2026-12-18");
  EXPECT_EQ(ApplyRatesAnswer(cache_, Answer(200, newer), kToday).outcome,
            RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(ReadBytes(cache_), newer);
}

struct BadAnswer {
  const char* name;
  RatesAnswer answer;
  RatesFault fault;
};

class RefusedAnswer : public RatesFiles, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(RefusedAnswer, KeepsTheCachedRates) {
  const std::string cached = RatesDocument("2026-12-18");
  WriteBytes(cache_, cached);
  const RatesUpdate update = ApplyRatesAnswer(cache_, GetParam().answer, kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kRefused);
  EXPECT_EQ(update.check.fault, GetParam().fault) << update.check.detail;
  EXPECT_EQ(update.rates.date, "2026-12-18");  // the rates in force are still the cached ones
  EXPECT_EQ(ReadBytes(cache_), cached);
  for (const std::string& name : Files())
    EXPECT_TRUE(name == "rates.xml" || name == "rates.xml.lock") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAnswer,
    ::testing::Values(
        BadAnswer{"NoAnswer", {}, RatesFault::kNoAnswer},
        BadAnswer{"NotFoundWithAGoodBody",
                  {true, 404, RatesDocument("2026-12-19")},
                  RatesFault::kHttpStatus},
        BadAnswer{"ServerError", {true, 500, "<html>oops</html>"}, RatesFault::kHttpStatus},
        BadAnswer{
            "NoStatusLine", {true, 0, RatesDocument("2026-12-19")}, RatesFault::kNoStatusLine},
        BadAnswer{"TooLarge", {true, 200, PaddedTo(kRatesSizeLimit + 1)}, RatesFault::kTooLarge},
        BadAnswer{"Malformed", {true, 200, "<gesmes:Envelope"}, RatesFault::kNotWellFormed},
        BadAnswer{"MissingYuan",
                  {true, 200, RatesDocument("2026-12-19", WithRate(DailyRates(), "CNY", nullptr))},
                  RatesFault::kNoCny},
        BadAnswer{"ZeroRate",
                  {true, 200, RatesDocument("2026-12-19", WithRate(DailyRates(), "USD", "0"))},
                  RatesFault::kBadRate},
        BadAnswer{
            "OlderDate", {true, 200, RatesDocument("2026-12-17")}, RatesFault::kOlderThanCache}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatesFiles, ADamagedCacheIsNoRatesAndTheNextGoodAnswerReplacesIt) {
  WriteBytes(cache_, Cut(RatesDocument("2026-12-19"), 300));
  RatesCheck check;
  EXPECT_TRUE(LoadCachedRates(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kNotWellFormed);
  // Its date counts for nothing: an answer older than it is still taken.
  const std::string body = RatesDocument("2026-12-18");
  const RatesUpdate update = ApplyRatesAnswer(cache_, Answer(200, body), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kReplaced);
  EXPECT_EQ(ReadBytes(cache_), body);
}

TEST_F(RatesFiles, ACacheLargerThanTheLimitIsNoRates) {
  WriteBytes(cache_, PaddedTo(kRatesSizeLimit + 1));
  RatesCheck check;
  EXPECT_TRUE(LoadCachedRates(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kTooLarge);
  WriteBytes(cache_, PaddedTo(kRatesSizeLimit));
  EXPECT_FALSE(LoadCachedRates(cache_, kToday).empty());
}

TEST_F(RatesFiles, ACacheThatIsNoFileIsUnreadable) {
  fs::create_directories(cache_);
  RatesCheck check;
  EXPECT_TRUE(LoadCachedRates(cache_, kToday, &check).empty());
  EXPECT_EQ(check.fault, RatesFault::kUnreadable);
}

TEST_F(RatesFiles, GoodRatesThatCannotBeStoredAreStillGivenForTheRun) {
  const std::string nowhere = (dir_ / "missing" / "rates.xml").string();
  const RatesUpdate update =
      ApplyRatesAnswer(nowhere, Answer(200, RatesDocument("2026-12-18")), kToday);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kNotStored);
  EXPECT_EQ(update.check.fault, RatesFault::kNotStored);
  EXPECT_EQ(update.check.detail, nowhere);
  EXPECT_EQ(update.rates.date, "2026-12-18");
}

TEST_F(RatesFiles, RatesEightDaysOldAreKeptAndShownAsStale) {
  WriteBytes(cache_, RatesDocument("2026-12-12"));
  const ReferenceRates rates = LoadCachedRates(cache_, kToday);
  ASSERT_FALSE(rates.empty());
  EXPECT_EQ(RatesAgeDays(rates, kToday), 8);
  const RatesStatus status = DescribeRates(rates, kToday);
  EXPECT_TRUE(status.available);
  EXPECT_EQ(messages::RatesDateLine(status), "欧洲央行参考汇率 · 2026-12-12");
  EXPECT_EQ(status.staleDays, 8);
  EXPECT_EQ(messages::RatesStaleText(status), "汇率已过期 8 天");
}

TEST(RatesStatus, TheDateLineWithoutAWarningUpToSevenDays) {
  ReferenceRates rates;
  ASSERT_TRUE(Check(RatesDocument("2026-12-13"), &rates).ok());
  RatesStatus status = DescribeRates(rates, kToday);
  EXPECT_EQ(messages::RatesDateLine(status), "欧洲央行参考汇率 · 2026-12-13");
  EXPECT_EQ(messages::RatesStaleText(status), "");
  EXPECT_TRUE(status.lastCheck.ok());
  // A month boundary and a leap day count as the calendar does.
  ASSERT_TRUE(ReadReferenceRates(RatesDocument("2028-02-28"), "2028-03-07", &rates).ok());
  EXPECT_EQ(RatesAgeDays(rates, "2028-03-01"), 2);
  EXPECT_EQ(DescribeRates(rates, "2028-03-07").staleDays, 8);
  EXPECT_EQ(RatesAgeDays(rates, "2028-02-27"), 0);  // a clock behind the rates
}

TEST(RatesStatus, NoRatesSaysSoAndTheLastRefusalGoesToTheToolTip) {
  const RatesStatus status = DescribeRates({}, kToday, {RatesFault::kHttpStatus, "503"});
  EXPECT_FALSE(status.available);
  EXPECT_EQ(messages::RatesDateLine(status), "尚无汇率：连接网络后自动获取");
  EXPECT_EQ(messages::RatesStaleText(status), "");
  EXPECT_EQ(messages::RatesCheckText(status.lastCheck), "服务器答复错误 HTTP 503");
}

// The rates of the fixture as the currency category.
Category DailyCategory() {
  ReferenceRates rates;
  EXPECT_TRUE(Check(RatesDocument("2026-12-18"), &rates).ok());
  return CurrencyCategory(rates);
}

int IndexOf(const Category& category, std::string_view code) {
  for (const Unit& u : category.units)
    if (u.symbol == code) return u.index;
  ADD_FAILURE() << "no unit " << code;
  return 0;
}

std::string TextOf(const FieldTexts& texts, int index) {
  for (const auto& [k, text] : texts)
    if (k == index) return text;
  return "(none)";
}

TEST(CurrencyCategory, OneUnitPerCurrencyNamedInChineseWithItsCodeAndRate) {
  const Category category = DailyCategory();
  EXPECT_EQ(category.number, kCurrencyCategory);
  ASSERT_EQ(category.units.size(), 30u);
  const Unit& first = category.units[0];
  EXPECT_EQ(first.index, CategoryStart(kCurrencyCategory) + 1);
  EXPECT_EQ(first.name, "人民币");
  EXPECT_EQ(first.symbol, "CNY");
  EXPECT_EQ(first.factorText, "7.8551");
  EXPECT_EQ(category.units[1].name, "美元");
  EXPECT_EQ(category.units[2].name, "欧元");
  EXPECT_EQ(category.units[2].factor, 1.0);
  EXPECT_EQ(category.units[12].name, "马来西亚林吉特");
  EXPECT_EQ(category.units.back().index, CategoryStart(kCurrencyCategory) + 30);
}

TEST(CurrencyCategory, CrossRatesGoThroughTheEuroInDoublePrecision) {
  const Category category = DailyCategory();
  const NumberFormat format{4, false, DisplayMode::kFixedDecimals};
  Converter converter;
  FieldTexts texts = converter.convert(category, IndexOf(category, "EUR"), "100", format);
  EXPECT_EQ(TextOf(texts, IndexOf(category, "CNY")), "785.51");  // 100 x the yuan's rate
  EXPECT_EQ(TextOf(texts, IndexOf(category, "USD")), "108.66");

  texts = converter.convert(category, IndexOf(category, "USD"), "100", format);
  EXPECT_EQ(converter.baseValue(), 100 / 1.0866);  // the euros that 100 dollars are
  // Shown in cents (and whole yen) whatever the decimals of the other pages.
  EXPECT_EQ(TextOf(texts, IndexOf(category, "CNY")), "722.91");
  EXPECT_EQ(TextOf(texts, IndexOf(category, "EUR")), "92.03");
  EXPECT_EQ(TextOf(texts, IndexOf(category, "JPY")), "15603");  // 100 / 1.0866 x 169.54
}

TEST(CurrencyCategory, WithoutRatesTheDailyCurrenciesConvertToNothing) {
  const Category category = CurrencyCategory({});
  ASSERT_EQ(category.units.size(), 30u);
  EXPECT_EQ(category.units[0].symbol, "CNY");
  for (const Unit& u : category.units) EXPECT_EQ(u.factor, 0) << u.symbol;
  Converter converter;
  const FieldTexts texts = converter.convert(category, IndexOf(category, "USD"), "100",
                                             {6, false, DisplayMode::kSignificantDigits});
  EXPECT_TRUE(texts.empty());  // never a 0 or 1 as a rate
  for (const Unit& u : category.units) EXPECT_FALSE(IsUsableUnit(u)) << u.symbol;
}

TEST(CurrencyCategory, AtMost49CurrenciesTheNamedOnesFirst) {
  test::RateList rates = DailyRates();
  for (char a = 'A'; a <= 'C'; ++a)
    for (char b = 'A'; b <= 'H'; ++b) rates.emplace_back(std::string{'Q', a, b}, "3");
  ReferenceRates read;
  ASSERT_TRUE(Check(RatesDocument("2026-12-18", rates), &read).ok());
  ASSERT_EQ(read.currencies.size(), 54u);
  const Category category = CurrencyCategory(read);
  ASSERT_EQ(category.units.size(), 49u);
  EXPECT_EQ(category.units.back().index, CategoryStart(kCurrencyCategory) + 49);
  EXPECT_EQ(category.units.back().symbol, "QCC");
  EXPECT_EQ(category.units.back().name, "QCC");  // a code the table cannot name
}

TEST(CurrencyCategory, TheSearchFindsCurrenciesByCodeNameAndPinyin) {
  FindIndex index;
  index.setUnits(DailyCategory());
  const auto names = [&](std::string_view query) {
    std::vector<std::string> found;
    for (const FindMatch& m : index.find(query)) found.emplace_back(m.name);
    return found;
  };
  EXPECT_EQ(names("usd"), std::vector<std::string>{"美元"});
  EXPECT_EQ(names("美元"), std::vector<std::string>{"美元"});
  EXPECT_EQ(names("MYR"), std::vector<std::string>{"马来西亚林吉特"});
  const std::vector<std::string> my = names("my");  // MYR by its code, 美元 by its initials
  EXPECT_NE(std::find(my.begin(), my.end(), "美元"), my.end());
  EXPECT_NE(std::find(my.begin(), my.end(), "马来西亚林吉特"), my.end());
  EXPECT_EQ(names("riyuan"), std::vector<std::string>{"日元"});
}

class FetchPolicy : public RatesFiles {
 protected:
  FetchPolicy() : config_((dir_ / "config.dat").string()) {}
  void Set(const char* key, const char* value) {
    ASSERT_TRUE(config_.Write("通用设置", key, value));
  }
  bool Due(const char* today = kToday) { return RatesFetchDue(config_.Load(), today); }

  ConfigFile config_;
};

TEST_F(FetchPolicy, OnceADayWhileTheSwitchIsOn) {
  EXPECT_TRUE(Due());  // no config.dat at all: the switch counts as on
  ASSERT_TRUE(RecordRatesAttempt(config_, kToday));
  EXPECT_EQ(config_.Read("通用设置", "汇率获取日期"), kToday);
  EXPECT_FALSE(Due());
  EXPECT_TRUE(Due("2026-12-21"));
  Set("获取汇率", "1");
  EXPECT_TRUE(Due("2026-12-21"));
  Set("获取汇率", "0");
  EXPECT_FALSE(Due("2026-12-21"));
  Set("获取汇率", "");
  EXPECT_TRUE(Due("2026-12-21"));
}

TEST_F(FetchPolicy, TheAddressIsTheKeyOrTheCentralBanks) {
  EXPECT_EQ(RatesAddress(config_.Load()), kEcbRatesAddress);
  Set("汇率地址", "   ");
  EXPECT_EQ(RatesAddress(config_.Load()), kEcbRatesAddress);
  Set("汇率地址", " http://mirror.example/eurofxref-daily.xml ");
  EXPECT_EQ(RatesAddress(config_.Load()), "http://mirror.example/eurofxref-daily.xml");
}

// Only an answer counts as the day's attempt: the faults before any document are failures, which
// the window tries again after 1, 5, 30 and 120 minutes and then leaves to the next day.
TEST(FailedAttempt, NoAnswerToJudgeIsTriedAgainLater) {
  for (const RatesFault fault : {RatesFault::kNoAnswer, RatesFault::kTimedOut,
                                 RatesFault::kHttpStatus, RatesFault::kNoStatusLine})
    EXPECT_TRUE(IsFailedAttempt({fault, ""})) << static_cast<int>(fault);
  for (const RatesFault fault : {RatesFault::kNone, RatesFault::kNotWellFormed,
                                 RatesFault::kOlderThanCache, RatesFault::kNotStored})
    EXPECT_FALSE(IsFailedAttempt({fault, ""})) << static_cast<int>(fault);

  using std::chrono::minutes;
  const std::chrono::system_clock::time_point at{std::chrono::hours{500000}};
  EXPECT_EQ(RatesRetryTime(1, at), at + minutes{1});
  EXPECT_EQ(RatesRetryTime(2, at), at + minutes{5});
  EXPECT_EQ(RatesRetryTime(3, at), at + minutes{30});
  EXPECT_EQ(RatesRetryTime(4, at), at + minutes{120});
  EXPECT_FALSE(RatesRetryTime(5, at));
  EXPECT_FALSE(RatesRetryTime(0, at));
}

TEST(JudgeRatesAnswer, InMemoryAgainstTheRatesInForce) {
  ReferenceRates current;
  ASSERT_TRUE(Check(RatesDocument("2026-12-18"), &current).ok());
  RatesUpdate update = JudgeRatesAnswer({true, 200, RatesDocument("2026-12-19")}, kToday, current);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kInMemory);
  EXPECT_EQ(update.rates.date, "2026-12-19");
  update = JudgeRatesAnswer({true, 200, RatesDocument("2026-12-18")}, kToday, current);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kAlreadyCurrent);
  update = JudgeRatesAnswer({true, 200, RatesDocument("2026-12-17")}, kToday, current);
  EXPECT_EQ(update.check.fault, RatesFault::kOlderThanCache);
  EXPECT_EQ(update.rates, current);
  update = JudgeRatesAnswer({false, 0, "", true}, kToday, current);
  EXPECT_EQ(update.check.fault, RatesFault::kTimedOut);
  EXPECT_EQ(update.outcome, RatesUpdate::Outcome::kRefused);
  EXPECT_EQ(JudgeRatesAnswer({true, 200, RatesDocument("2026-12-17")}, kToday, {}).outcome,
            RatesUpdate::Outcome::kInMemory);
}

TEST(LocalClockTime, HoursAndMinutesOfTheLocalDay) {
  std::tm local{};
  local.tm_year = 2027 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 4;
  local.tm_hour = 19;
  local.tm_min = 5;
  local.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(LocalClockTime(moment), "19:05");
  EXPECT_EQ(LocalDate(moment), "2027-01-04");
  EXPECT_EQ(LocalClockTime(moment + std::chrono::minutes{5}), "19:10");
}

TEST(TodayDate, IsACalendarDate) {
  const std::string today = TodayDate();
  ReferenceRates rates;
  EXPECT_TRUE(ReadReferenceRates(RatesDocument(today), today, &rates).ok()) << today;
}

}  // namespace
}  // namespace varnomel
