#pragma once
// Currency rates: the euro reference rates of one day as the currency category, the checks that
// a new answer and the cache alike must pass, the cache file rates.xml beside config.dat, how old
// the rates are, and when the window fetches new ones.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace varnomel {

class ConfigFile;
class ConfigSnapshot;

// Fetched when key 汇率地址 of 通用设置 (kKeyRatesAddress) is absent or blank.
inline constexpr std::string_view kEcbRatesAddress =
    "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
// The daily file is about 2 KB; anything larger is no such file.
inline constexpr std::size_t kRatesSizeLimit = 256 * 1024;
// Rates older than this many days are shown with a warning.
inline constexpr int kRatesStaleDays = 7;
inline constexpr std::string_view kRatesFileName = "rates.xml";

struct CurrencyRate {
  std::string code;    // ISO 4217
  std::string text;    // the rate as the document writes it
  double perEuro = 0;  // how many of this currency make one euro

  bool operator==(const CurrencyRate&) const = default;
};

// One day's reference rates: the euro (1) and every currency of the document, in the order of a
// currency page (kCurrencyNames, then the codes the table does not know, by code). Empty when
// there are none.
struct ReferenceRates {
  std::string date;    // YYYY-MM-DD
  std::string sender;  // as the document names it: "European Central Bank"
  std::vector<CurrencyRate> currencies;

  bool empty() const { return currencies.empty(); }
  const CurrencyRate* find(std::string_view code) const;
  bool operator==(const ReferenceRates&) const = default;
};

// Why a document, an answer or the cache gave no rates.
enum class RatesFault {
  kNone,
  kNoAnswer,        // no connection
  kTimedOut,        // no reply in time
  kHttpStatus,      // a status other than 2xx (detail: the status)
  kNoStatusLine,    // a reply without one
  kHeadTooLarge,    // a reply whose head (status and header lines) is above the client's bound
  kTooLarge,        // more than kRatesSizeLimit bytes
  kNotWellFormed,   // (detail: where and what the XML parser found)
  kNotEuroRates,    // not the euro reference rates format, or the euro listed at a rate not 1
  kNoDate,          // no dated Cube
  kBadDate,         // several dates, or one that is no calendar date YYYY-MM-DD (detail: it)
  kFutureDate,      // later than tomorrow: it would hold back every true answer (detail: it)
  kBadCurrency,     // a code that is not three capital letters, listed twice, or a rate outside
                    // the dated Cube (detail: the code)
  kBadRate,         // a rate that is not a finite number above 0 (detail: the code)
  kNoCny,           // no rate for the yuan
  kOlderThanCache,  // dated before the cached rates (detail: the new date)
  kNotStored,       // good rates that could not be written to the cache file (detail: its path)
  kNoCache,         // no cache file (detail: its path)
  kUnreadable,      // a cache file that cannot be read (detail: its path)
};

struct RatesCheck {
  RatesFault fault = RatesFault::kNone;
  std::string detail;

  bool ok() const { return fault == RatesFault::kNone; }
};

// Reads a euro reference rates document with every check of a new answer except its age against
// the cache: well-formed XML without a document type, the format's envelope, exactly one date
// that is a calendar date no later than the day after `today` (the publisher's day may be ahead
// of ours), the yuan present, and each currency three capital letters, listed once, inside the
// dated Cube, with a rate that is a finite number above 0. The euro itself may be listed only at
// 1. On a fault *rates is left empty.
RatesCheck ReadReferenceRates(std::string_view xml, std::string_view today, ReferenceRates* rates);

// rates.xml in the folder of the config.dat at `configPath`.
std::string RatesCachePath(std::string_view configPath);

// The cached rates: the last good answer, read with the same checks as a new one. A file that is
// absent, unreadable, larger than kRatesSizeLimit or fails a check gives no rates (why: *check),
// and the next good answer replaces it.
ReferenceRates LoadCachedRates(const std::string& cachePath, std::string_view today,
                               RatesCheck* check = nullptr);

// A reply to a rates request, as the HTTP client gives it.
struct RatesAnswer {
  bool replied = false;  // false: no connection, no reply in time
  int status = 0;        // the final response's status code; 0 when it had no status line
  std::string body;      // at most kRatesSizeLimit + 1 bytes are worth reading
  bool timedOut = false;  // not replied: the deadline passed (else the connection failed)
  bool headTooLarge = false;  // its head was above the client's bound: cut off, nothing read
};

struct RatesUpdate {
  enum class Outcome {
    kReplaced,        // the answer is the new cache
    kAlreadyCurrent,  // the answer is the cache, byte for byte
    kRefused,         // the cache stays as it was (why: check)
    kNotStored,       // good rates that could not be written (check says where); used in this run
    kInMemory,        // good rates for this run only: no config.dat is in use, nothing is written
  };
  Outcome outcome = Outcome::kRefused;
  RatesCheck check;
  ReferenceRates rates;  // the rates in force afterwards: the answer's, or the cache's
};

// Judges a new answer: an HTTP error, a body above kRatesSizeLimit, a failed ReadReferenceRates
// or a date before the cached rates' is refused and keeps the cache. A good answer is written
// verbatim over the cache file in one step (a temporary file renamed over it), so that no reader
// and no crash meets half a file.
RatesUpdate ApplyRatesAnswer(const std::string& cachePath, const RatesAnswer& answer,
                             std::string_view today);

// The same judgement against the rates in force, touching no file: for a program that uses no
// config.dat, whose rates live in memory for the run. An answer with the rates in force is
// kAlreadyCurrent, other good rates kInMemory.
RatesUpdate JudgeRatesAnswer(const RatesAnswer& answer, std::string_view today,
                             const ReferenceRates& current);

// A failed attempt, which does not count as the day's: there was no answer to judge (no
// connection, no reply in time, an HTTP error, a reply without a status line). An answer, stored
// or refused, counts.
bool IsFailedAttempt(const RatesCheck& check);

// How long after each failed attempt in a row the window tries again; once they are spent, the
// next try is the next day's fetch.
inline constexpr std::chrono::minutes kRatesRetryDelays[] = {
    std::chrono::minutes{1}, std::chrono::minutes{5}, std::chrono::minutes{30},
    std::chrono::minutes{120}};
// The time of the next try after `failures` failed attempts in a row (from 1), the last at
// `failedAt`; none once the delays are spent.
std::optional<std::chrono::system_clock::time_point> RatesRetryTime(
    int failures, std::chrono::system_clock::time_point failedAt);

// Where the window's fetch stands, for the rates line.
struct RatesFetchState {
  bool running = false;
  RatesCheck problem;  // why the last attempt gave no new rates: failed or refused; ok for none
  std::optional<std::chrono::system_clock::time_point> problemAt;  // when it ended
  std::optional<std::chrono::system_clock::time_point> retryAt;    // the next try, if any
};

// Whole days from the rates' date to `today`; 0 for no rates or a date not before today.
int RatesAgeDays(const ReferenceRates& rates, std::string_view today);

// What the currency page shows about its rates (messages/ratescheck.h says it in words).
struct RatesStatus {
  bool available = false;  // there are rates to convert with: the fields are usable
  std::string date;        // the rates' date, YYYY-MM-DD; empty without rates
  int staleDays = 0;       // their age in days when older than kRatesStaleDays, else 0
  RatesCheck lastCheck;    // why the last answer was refused, or ok
};
RatesStatus DescribeRates(const ReferenceRates& rates, std::string_view today,
                          const RatesCheck& lastCheck = {});

// The currency category: one unit per currency of the rates, in their order (at most 49, from
// unit index CategoryStart(26) + 1 on), named by its Chinese name (the code where kCurrencyNames
// has none) with its code as the unit's symbol. A factor is the currency's units per euro, so
// every conversion between two currencies goes through the euro. With no rates, the currencies of
// the daily rates of kCurrencyNames with factor 0, which converts to no value at all: a page can
// show them, disabled, without ever showing a number as if it were a rate.
Category CurrencyCategory(const ReferenceRates& rates);

// The address to fetch: key 汇率地址 of 通用设置, or kEcbRatesAddress when it is absent or blank.
std::string RatesAddress(const ConfigSnapshot& config);
// True when the window is to fetch the rates now: the switch 获取汇率 of 通用设置 is on (absent
// or empty counts as on; it is off when it reads as the number 0) and no attempt was recorded for
// `today` in 汇率获取日期.
bool RatesFetchDue(const ConfigSnapshot& config, std::string_view today);
// The switch alone: whether the window may fetch at all (a retry asks nothing more).
bool RatesFetchAllowed(const ConfigSnapshot& config);
// Records today's attempt once it has its answer. False when config.dat could not be written
// (the window then tries again at its next start).
bool RecordRatesAttempt(ConfigFile& config, std::string_view today);

// The local calendar date, YYYY-MM-DD: of now, and of a moment.
std::string TodayDate();
std::string LocalDate(std::chrono::system_clock::time_point moment);
// The local time of day of a moment, HH:MM (19:05).
std::string LocalClockTime(std::chrono::system_clock::time_point moment);

}  // namespace varnomel
