#include "net/ratesfetch.h"

#include <utility>

#include "core/config/configfile.h"
#include "net/curlapi.h"
#include "net/livetarget.h"
#include "net/ratesrequest.h"
#include "net/startthread.h"

namespace varnomel::net {

RatesFetch::RatesFetch(std::string configPath, QObject* parent)
    : QObject(parent),
      configPath_(std::move(configPath)),
      receiver_(std::make_shared<LiveTarget<RatesFetch>>(this)) {}

RatesFetch::~RatesFetch() { receiver_->clear(); }

bool RatesFetch::startIfDue() {
  if (running_) return false;
  // A read of config.dat costs microseconds once it is loaded; its write waits for the thread.
  if (!RatesFetchDue(ConfigFile(configPath_).Load(), TodayDate())) return false;
  return startFetch(true);
}

bool RatesFetch::start() { return !running_ && startFetch(false); }

bool RatesFetch::startFetch(bool recordAttempt) {
  // The HTTP library is loaded here, on this object's thread, and let go when the fetch is over.
  running_ = StartThread([receiver = receiver_, configPath = configPath_, recordAttempt,
                          curl = Curl()] {
    ConfigFile config(configPath);
    const std::string today = TodayDate();
    // Recorded before the request: a fetch that hangs or ends with the program still counts.
    if (recordAttempt) RecordRatesAttempt(config, today);
    receiver->post(
        [update = UpdateRates(RatesAddress(config.Load()), RatesCachePath(configPath), today)](
            RatesFetch* fetch) mutable { fetch->deliver(std::move(update)); });
  });
  return running_;
}

void RatesFetch::deliver(RatesUpdate update) {
  running_ = false;
  emit finished(update);
}

}  // namespace varnomel::net
