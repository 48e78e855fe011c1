#include "core/money/ratescache.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/money/currencies.h"
#include "core/platform/files.h"
#include "core/text/textops.h"

namespace varnomel::ratescache {

namespace {

bool IsCurrencyCode(std::string_view code) {
  return code.size() == 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Page order: the table's order, then unknown codes by code. Each rank is looked up once, not
// once for every comparison.
void SortForPage(std::vector<CurrencyRate>* currencies) {
  std::vector<std::pair<std::size_t, CurrencyRate>> ranked;
  ranked.reserve(currencies->size());
  for (CurrencyRate& c : *currencies) ranked.emplace_back(CurrencyRank(c.code), std::move(c));
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.code < b.second.code;
  });
  currencies->clear();
  for (auto& [rank, c] : ranked) currencies->push_back(std::move(c));
}

}  // namespace

RatesCheck Fault(RatesFault fault, std::string detail) { return {fault, std::move(detail)}; }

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

RatesCheck CheckEnvelope(const RatesXml& doc) {
  if (!doc.wellFormed) return Fault(RatesFault::kNotWellFormed, doc.error);
  if (!doc.euroEnvelope || doc.foreignCube) return Fault(RatesFault::kNotEuroRates);
  if (doc.dates.empty()) return Fault(RatesFault::kNoDate);
  for (const RatesXmlRate& r : doc.rates)
    if (!r.dated) return Fault(RatesFault::kBadCurrency, r.currency);
  return {};
}

RatesCheck ReadDay(const RatesXml& doc, std::size_t day, std::span<const RatesXmlRate> rates,
                   std::string_view today, ReferenceRates* out) {
  *out = {};
  const std::string& date = doc.dates[day];
  std::chrono::sys_days dated, now;
  if (!ParseDate(date, &dated)) return Fault(RatesFault::kBadDate, date);
  if (ParseDate(today, &now) && dated > now + std::chrono::days{1})
    return Fault(RatesFault::kFutureDate, date);

  ReferenceRates read;
  read.date = date;
  read.sender = doc.sender;
  bool euro = false;
  for (const RatesXmlRate& r : rates) {
    const bool repeated =
        r.currency == "EUR" ? std::exchange(euro, true) : read.find(r.currency) != nullptr;
    if (!IsCurrencyCode(r.currency) || r.day != day || repeated)
      return Fault(RatesFault::kBadCurrency, r.currency);
    // A rate is a number: a conversion rule written there is none.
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
  SortForPage(&read.currencies);
  *out = std::move(read);
  return {};
}

RatesCheck CheckReply(const RatesAnswer& answer) {
  if (!answer.replied) return Fault(answer.timedOut ? RatesFault::kTimedOut : RatesFault::kNoAnswer);
  if (answer.headTooLarge) return Fault(RatesFault::kHeadTooLarge);
  if (answer.status == 0) return Fault(RatesFault::kNoStatusLine);
  if (answer.status < 200 || answer.status > 299)
    return Fault(RatesFault::kHttpStatus, std::to_string(answer.status));
  return {};
}

FileRead ReadCacheFile(const std::string& path, std::size_t sizeLimit, std::string* bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > sizeLimit) {
    bytes->assign(sizeLimit + 1, ' ');  // enough for the document's reader to refuse it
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

RatesCheck FileFault(FileRead read, const std::string& path) {
  switch (read) {
    case FileRead::kAbsent:
      return Fault(RatesFault::kNoCache, path);
    case FileRead::kUnreadable:
      return Fault(RatesFault::kUnreadable, path);
    case FileRead::kOk:
      break;
  }
  return {};
}

Stored StoreAnswer(const std::string& cachePath, std::size_t sizeLimit, const std::string& body,
                   const std::string& freshDate,
                   const std::function<std::string(const std::string& bytes)>& cachedDate) {
  Stored stored;
  const platform::FileLock lock(cachePath + ".lock");
  std::string cached;
  const bool haveCache = ReadCacheFile(cachePath, sizeLimit, &cached) == FileRead::kOk;
  const std::string date = haveCache ? cachedDate(cached) : std::string();
  if (!date.empty() && freshDate < date) {
    stored.check = Fault(RatesFault::kOlderThanCache, freshDate);
    return stored;
  }
  if (haveCache && cached == body) {
    stored.outcome = RatesUpdate::Outcome::kAlreadyCurrent;
  } else if (lock.locked() && platform::ReplaceFileAtomically(cachePath, body)) {
    stored.outcome = RatesUpdate::Outcome::kReplaced;
  } else {
    stored.outcome = RatesUpdate::Outcome::kNotStored;
    stored.check = Fault(RatesFault::kNotStored, cachePath);
  }
  return stored;
}

}  // namespace varnomel::ratescache
