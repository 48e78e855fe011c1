#include "net/ratesfetch.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/config/configfile.h"
#include "net/curlapi.h"
#include "core/platform/files.h"
#include "net/livetarget.h"
#include "net/ratesrequest.h"
#include "net/startthread.h"

namespace varnomel::net {

struct RatesFetch::Result {
  RatesUpdate rates;
  std::optional<HistoryUpdate> history;
  std::string today;
  bool inMemory = false;
  std::string ratesBody, historyBody;  // in memory: the good answers, to store after a save
};

namespace {

// What the fetch thread needs of this object, copied for it.
struct Job {
  std::string configPath, today, ratesAddress, historyAddress;
  ReferenceRates memoryRates;
  RatesHistory memoryHistory;
};

// On the fetch thread: the day's rates, then, once they had an answer, the history when the one
// in force ends before them. Without a config.dat every answer is judged in memory and nothing is
// written; with one, the answers go to the cache files and an answer is recorded as the day's.
RatesFetch::Result Attempt(const Job& job) {
  RatesFetch::Result result;
  result.today = job.today;
  ConfigFile config(job.configPath);
  const ConfigSnapshot file = config.Load();
  result.inMemory = platform::KindOf(job.configPath) == platform::PathKind::kAbsent;
  const std::string ratesPath = RatesCachePath(job.configPath);
  const std::string historyPath = HistoryCachePath(job.configPath);

  const RatesAnswer answer =
      FetchRatesAnswer(job.ratesAddress.empty() ? RatesAddress(file) : job.ratesAddress);
  if (result.inMemory) {
    const ReferenceRates current =
        job.memoryRates.empty() ? LoadCachedRates(ratesPath, job.today) : job.memoryRates;
    result.rates = JudgeRatesAnswer(answer, job.today, current);
    if (result.rates.outcome == RatesUpdate::Outcome::kInMemory) result.ratesBody = answer.body;
  } else {
    result.rates = ApplyRatesAnswer(ratesPath, answer, job.today);
  }
  if (IsFailedAttempt(result.rates.check)) return result;
  if (!result.inMemory) RecordRatesAttempt(config, job.today);

  const RatesHistory history = result.inMemory && !job.memoryHistory.empty()
                                   ? job.memoryHistory
                                   : LoadCachedHistory(historyPath, job.today);
  if (!HistoryWanted(history, result.rates.rates)) return result;
  const RatesAnswer past = FetchRatesAnswer(
      job.historyAddress.empty() ? HistoryAddress(file) : job.historyAddress, kHistorySizeLimit);
  if (result.inMemory) {
    result.history = JudgeHistoryAnswer(past, job.today, history);
    if (result.history->outcome == RatesUpdate::Outcome::kInMemory) result.historyBody = past.body;
  } else {
    result.history = ApplyHistoryAnswer(historyPath, past, job.today);
  }
  return result;
}

bool NewHistory(const HistoryUpdate& update) {
  return update.outcome == RatesUpdate::Outcome::kReplaced ||
         update.outcome == RatesUpdate::Outcome::kInMemory ||
         update.outcome == RatesUpdate::Outcome::kNotStored;
}

}  // namespace

RatesFetch::RatesFetch(std::string configPath, RatesFetchOptions options, QObject* parent)
    : QObject(parent),
      configPath_(std::move(configPath)),
      options_(std::move(options)),
      receiver_(std::make_shared<LiveTarget<RatesFetch>>(this)) {
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &RatesFetch::retryIfDue);
}

RatesFetch::~RatesFetch() { receiver_->clear(); }

std::chrono::system_clock::time_point RatesFetch::now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

bool RatesFetch::inMemory() const {
  return platform::KindOf(configPath_) == platform::PathKind::kAbsent;
}

bool RatesFetch::startIfDue() {
  if (state_.running || state_.retryAt) return false;
  const std::string today = LocalDate(now());
  // A read of config.dat costs microseconds once it is loaded; its write waits for the thread.
  if (!RatesFetchDue(ConfigFile(configPath_).Load(), today) || answeredDay_ == today)
    return false;
  return startFetch();
}

bool RatesFetch::start() {
  if (state_.running) return false;
  failures_ = 0;
  state_.retryAt.reset();
  retryTimer_.stop();
  return startFetch();
}

bool RatesFetch::retryIfDue() {
  if (state_.running || !state_.retryAt) return false;
  if (now() < *state_.retryAt) {
    armRetry();  // the timer ran ahead of the clock
    return false;
  }
  state_.retryAt.reset();
  // The switch turned off since: no more tries until it is on again.
  if (!RatesFetchAllowed(ConfigFile(configPath_).Load())) return false;
  return startFetch();
}

void RatesFetch::armRetry() {
  if (!state_.retryAt) return;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*state_.retryAt - now());
  retryTimer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds{0}));
}

bool RatesFetch::startFetch() {
  Job job{configPath_, LocalDate(now()), options_.ratesAddress, options_.historyAddress,
          memoryRates_, memoryHistory_};
  // The HTTP library is loaded here, on this object's thread, and let go when the fetch is over.
  state_.running = StartThread([receiver = receiver_, job = std::move(job), curl = Curl()] {
    receiver->post([result = Attempt(job)](RatesFetch* fetch) mutable {
      fetch->deliver(std::move(result));
    });
  });
  if (state_.running) emit started();
  return state_.running;
}

void RatesFetch::deliver(Result result) {
  state_.running = false;
  const RatesCheck& check = result.rates.check;
  state_.problem = check;
  state_.problemAt.reset();
  if (!check.ok()) state_.problemAt = now();
  if (IsFailedAttempt(check)) {
    state_.retryAt = RatesRetryTime(++failures_, *state_.problemAt);
    armRetry();
  } else {
    failures_ = 0;
    state_.retryAt.reset();
    if (result.inMemory) {
      answeredDay_ = result.today;
      memoryRates_ = result.rates.rates;
      if (!result.ratesBody.empty()) unsavedRates_ = std::move(result.ratesBody);
    }
  }
  if (result.history && NewHistory(*result.history)) {
    if (result.inMemory) {
      memoryHistory_ = result.history->history;
      if (!result.historyBody.empty()) unsavedHistory_ = std::move(result.historyBody);
    }
  }
  emit finished(result.rates);
  if (result.history && NewHistory(*result.history)) emit historyChanged(result.history->history);
}

void RatesFetch::storeUnsaved() {
  if ((unsavedRates_.empty() && unsavedHistory_.empty()) || inMemory()) return;
  StartThread([configPath = configPath_, today = LocalDate(now()), day = answeredDay_,
               rates = std::move(unsavedRates_), history = std::move(unsavedHistory_)] {
    if (!rates.empty()) ApplyRatesAnswer(RatesCachePath(configPath), {true, 200, rates}, today);
    if (!history.empty())
      ApplyHistoryAnswer(HistoryCachePath(configPath), {true, 200, history}, today);
    ConfigFile config(configPath);
    if (!day.empty()) RecordRatesAttempt(config, day);
  });
  unsavedRates_.clear();
  unsavedHistory_.clear();
}

}  // namespace varnomel::net
