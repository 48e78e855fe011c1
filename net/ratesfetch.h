#pragma once
// The window's fetch of the currency rates and of their last 90 days: in the background, the
// day's at most once a day and only while the switch 获取汇率 is on, a failed one tried again
// while the window runs. It hands what became of each attempt to its own thread by a signal and
// names no widget.
//
// Where no config.dat is in use (varnomel-cli where says none), nothing is written: the day of
// the last answer, the rates and the history live in this object for the run; storeUnsaved()
// writes them beside config.dat once a save has made one.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/money/rates.h"
#include "core/money/rateshistory.h"

namespace varnomel::net {

template <typename Target>
class LiveTarget;

// What a test sets of a fetch; by default the system's clock and the addresses of config.dat.
struct RatesFetchOptions {
  // The time of day as the retries and the day's date count it.
  std::function<std::chrono::system_clock::time_point()> clock;
  // Fetched instead of the file's 汇率地址 and 汇率历史地址 when not empty: a program that uses
  // no config.dat has no other way to be given them.
  std::string ratesAddress, historyAddress;
};

class RatesFetch : public QObject {
  Q_OBJECT

 public:
  // For the config.dat at `configPath`: its settings say whether and where to fetch, and the
  // cache files are rates.xml and rates-90d.xml beside it.
  explicit RatesFetch(std::string configPath, RatesFetchOptions options = {},
                      QObject* parent = nullptr);
  ~RatesFetch() override;

  // The day's fetch, for after the window is shown: when RatesFetchDue (the switch on, no answer
  // had today) and no retry is waiting, starts the fetch and returns at once. False when nothing
  // was started.
  bool startIfDue();
  // A fetch now, whatever the day and the switch (刷新汇率); its failure starts the retries
  // afresh. False when one is still running or no thread could be started. Never waits for the
  // fetch, not even at destruction.
  bool start();
  // The waiting retry, when the clock has reached its time and the switch is still on; the
  // retry timer calls it, and so can a test that moves its clock. False when nothing was started.
  bool retryIfDue();
  // A save has made config.dat: the answers of this run that live in memory only are written
  // beside it, in the background, and so is the day of the last answer.
  void storeUnsaved();

  bool running() const { return state_.running; }
  // The fetch under way, the last attempt's problem and the retry waiting, for the rates line.
  const RatesFetchState& state() const { return state_; }

 signals:
  // A fetch has begun: state().running is true.
  void started();
  // Once per fetch, on this object's thread, with state() already updated: the rates in force
  // after it, and what became of the answer (why it was refused or failed).
  void finished(const varnomel::RatesUpdate& update);
  // The history in force changed with a fetch.
  void historyChanged(const varnomel::RatesHistory& history);

 public:
  // What one attempt gave, carried from its thread to this object's.
  struct Result;

 private:
  bool startFetch();
  void deliver(Result result);
  void armRetry();
  bool inMemory() const;

  std::chrono::system_clock::time_point now() const;

  const std::string configPath_;
  const RatesFetchOptions options_;
  RatesFetchState state_;
  int failures_ = 0;  // failed attempts in a row
  QTimer retryTimer_;
  // Without a config.dat: the date of this run's last answer, and the answers not written.
  std::string answeredDay_;
  ReferenceRates memoryRates_;
  RatesHistory memoryHistory_;
  std::string unsavedRates_, unsavedHistory_;
  std::shared_ptr<LiveTarget<RatesFetch>> receiver_;  // what the fetch threads hold of this
};

}  // namespace varnomel::net
