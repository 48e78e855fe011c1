#pragma once
// The window's fetch of the currency rates: in the background, at most once a day, only while the
// switch 获取汇率 is on. It hands what became of the answer to its own thread by a signal and
// names no widget.
#include <QObject>
#include <memory>
#include <string>

#include "core/money/rates.h"

namespace varnomel::net {

template <typename Target>
class LiveTarget;

class RatesFetch : public QObject {
  Q_OBJECT

 public:
  // For the config.dat at `configPath`: its settings say whether and where to fetch, and the
  // cache is rates.xml beside it.
  explicit RatesFetch(std::string configPath, QObject* parent = nullptr);
  ~RatesFetch() override;

  // The daily fetch, for after the window is shown: when RatesFetchDue (the switch on, no attempt
  // recorded today), starts the fetch and returns at once. False when nothing was started.
  bool startIfDue();
  // A fetch now, whatever the day and the switch. False when one is still running or no thread
  // could be started. Never waits for the fetch, not even at destruction.
  bool start();
  bool running() const { return running_; }

 signals:
  // Once per fetch, on this object's thread: the rates in force after it, and what became of the
  // answer (why it was refused).
  void finished(const varnomel::RatesUpdate& update);

 private:
  bool startFetch(bool recordAttempt);
  void deliver(RatesUpdate update);

  const std::string configPath_;
  bool running_ = false;
  std::shared_ptr<LiveTarget<RatesFetch>> receiver_;  // what the fetch threads hold of this
};

}  // namespace varnomel::net
