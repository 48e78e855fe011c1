#include "net/ratesfetch.h"

#include <QMetaObject>
#include <mutex>
#include <utility>

#include "core/configfile.h"
#include "net/ratesrequest.h"
#include "net/startthread.h"

namespace varnomel::net {

// All that a fetch thread holds of its RatesFetch, cleared under `mutex` when the object is
// destroyed, so that a late fetch posts nothing.
struct RatesFetch::Receiver {
  std::mutex mutex;
  RatesFetch* fetch = nullptr;

  // On the fetch thread: hands the update to the object's own thread, if the object lives.
  void post(RatesUpdate update) {
    std::lock_guard lock(mutex);
    if (!fetch) return;
    // Qt drops the posted call when the object is destroyed before it runs.
    RatesFetch* const target = fetch;
    QMetaObject::invokeMethod(
        target,
        [target, update = std::move(update)]() mutable { target->deliver(std::move(update)); },
        Qt::QueuedConnection);
  }
};

RatesFetch::RatesFetch(std::string configPath, QObject* parent)
    : QObject(parent), configPath_(std::move(configPath)), receiver_(std::make_shared<Receiver>()) {
  receiver_->fetch = this;
}

RatesFetch::~RatesFetch() {
  std::lock_guard lock(receiver_->mutex);
  receiver_->fetch = nullptr;
}

bool RatesFetch::startIfDue() {
  if (running_) return false;
  // A read of config.dat costs microseconds once it is loaded; its write waits for the thread.
  if (!RatesFetchDue(ConfigFile(configPath_).Load(), TodayDate())) return false;
  return startFetch(true);
}

bool RatesFetch::start() { return !running_ && startFetch(false); }

bool RatesFetch::startFetch(bool recordAttempt) {
  running_ = StartThread([receiver = receiver_, configPath = configPath_, recordAttempt] {
    ConfigFile config(configPath);
    const std::string today = TodayDate();
    // Recorded before the request: a fetch that hangs or ends with the program still counts.
    if (recordAttempt) RecordRatesAttempt(config, today);
    receiver->post(UpdateRates(RatesAddress(config.Load()), RatesCachePath(configPath), today));
  });
  return running_;
}

void RatesFetch::deliver(RatesUpdate update) {
  running_ = false;
  emit finished(update);
}

}  // namespace varnomel::net
