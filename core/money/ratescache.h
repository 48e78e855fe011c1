#pragma once
// What the two rates documents share (the day's rates in rates.xml, the last 90 days in
// rates-90d.xml): the reading of each day's rates of a document, the checks of an answer's reply,
// and the cache file that a good answer replaces. For rates.cpp and rateshistory.cpp only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/money/rates.h"
#include "core/money/ratesxml.h"

namespace varnomel::ratescache {

RatesCheck Fault(RatesFault fault, std::string detail = {});

// A calendar date written YYYY-MM-DD, as a day count.
bool ParseDate(std::string_view text, std::chrono::sys_days* day);

// The checks of a read document before its days: well-formed, the format's envelope, at least
// one dated Cube, every rate inside one (kBadCurrency naming the first outside).
RatesCheck CheckEnvelope(const RatesXml& doc);
// The date of the document's dated Cube `day` (an index into doc.dates) must be a calendar date
// no later than the day after `today`; `rates`, the Cube's rates (those of doc.rates whose day it
// is), each a currency code listed once with a finite rate above 0, the euro only at 1, the yuan
// among them. Gives them in page order.
RatesCheck ReadDay(const RatesXml& doc, std::size_t day, std::span<const RatesXmlRate> rates,
                   std::string_view today, ReferenceRates* read);

// The checks of the reply before its document: an answer, with a status line, of success.
RatesCheck CheckReply(const RatesAnswer& answer);

// What the cache file holds: `bytes` when kOk. A file larger than `sizeLimit` is read no
// further: `bytes` is then that many bytes and one more, for the document's reader to refuse.
enum class FileRead { kOk, kAbsent, kUnreadable };
FileRead ReadCacheFile(const std::string& path, std::size_t sizeLimit, std::string* bytes);
// The fault of a cache file that gave no bytes to read: kNoCache or kUnreadable with its path.
RatesCheck FileFault(FileRead read, const std::string& path);

// A good answer's body, of the date `freshDate`, over the cache file: under the file's lock, so
// that the window and varnomel-cli store one at a time and older rates never replace newer ones.
// `cachedDate` reads the cache file's bytes with the document's checks and gives its date, empty
// for none. kRefused (kOlderThanCache) when the cache is newer, kAlreadyCurrent when it is the
// same bytes, else kReplaced or kNotStored (with the path).
struct Stored {
  RatesUpdate::Outcome outcome = RatesUpdate::Outcome::kRefused;
  RatesCheck check;
};
Stored StoreAnswer(const std::string& cachePath, std::size_t sizeLimit, const std::string& body,
                   const std::string& freshDate,
                   const std::function<std::string(const std::string& bytes)>& cachedDate);

// A kind of rates document: its size limit, its reader with every check, and its newest date
// (empty for none), by which a newer document replaces an older one.
template <typename Doc>
struct Kind {
  std::size_t sizeLimit;
  RatesCheck (*read)(std::string_view xml, std::string_view today, Doc* doc);
  std::string (*date)(const Doc& doc);
};

// What became of an answer, and the document in force afterwards.
template <typename Doc>
struct Judged {
  RatesUpdate::Outcome outcome = RatesUpdate::Outcome::kRefused;
  RatesCheck check;
  Doc doc;
};

// The cache file's document, read with every check; none (why: *check) for an absent,
// unreadable or refused file.
template <typename Doc>
Doc Load(const Kind<Doc>& kind, const std::string& path, std::string_view today,
         RatesCheck* check) {
  Doc doc;
  std::string bytes;
  const FileRead read = ReadCacheFile(path, kind.sizeLimit, &bytes);
  RatesCheck result = read == FileRead::kOk ? kind.read(bytes, today, &doc) : FileFault(read, path);
  if (check) *check = std::move(result);
  return doc;
}

// The answer's reply, then its document.
template <typename Doc>
RatesCheck CheckAnswer(const Kind<Doc>& kind, const RatesAnswer& answer, std::string_view today,
                       Doc* fresh) {
  if (RatesCheck check = CheckReply(answer); !check.ok()) return check;
  return kind.read(answer.body, today, fresh);
}

// Against the document in force, touching no file.
template <typename Doc>
Judged<Doc> Judge(const Kind<Doc>& kind, const RatesAnswer& answer, std::string_view today,
                  const Doc& current) {
  Judged<Doc> judged;
  judged.doc = current;
  Doc fresh;
  judged.check = CheckAnswer(kind, answer, today, &fresh);
  if (!judged.check.ok()) return judged;
  const std::string date = kind.date(fresh), held = kind.date(current);
  if (!held.empty() && date < held) {
    judged.check = Fault(RatesFault::kOlderThanCache, date);
    return judged;
  }
  judged.outcome = fresh == current ? RatesUpdate::Outcome::kAlreadyCurrent
                                    : RatesUpdate::Outcome::kInMemory;
  judged.doc = std::move(fresh);
  return judged;
}

// Against the cache file, which a good answer replaces (StoreAnswer).
template <typename Doc>
Judged<Doc> Apply(const Kind<Doc>& kind, const std::string& path, const RatesAnswer& answer,
                  std::string_view today) {
  Judged<Doc> judged;
  judged.doc = Load(kind, path, today, nullptr);
  Doc fresh;
  judged.check = CheckAnswer(kind, answer, today, &fresh);
  if (!judged.check.ok()) return judged;
  Doc cached;
  const Stored stored = StoreAnswer(path, kind.sizeLimit, answer.body, kind.date(fresh),
                                    [&](const std::string& bytes) {
                                      return kind.read(bytes, today, &cached).ok()
                                                 ? kind.date(cached)
                                                 : std::string();
                                    });
  judged.outcome = stored.outcome;
  judged.check = stored.check;
  judged.doc = stored.outcome == RatesUpdate::Outcome::kRefused ? std::move(cached)
                                                                 : std::move(fresh);
  return judged;
}

}  // namespace varnomel::ratescache
