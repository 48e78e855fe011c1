#pragma once
// The per-call record of a blocking request: the worker thread leaves its reply here, and the
// waiting caller takes it out.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "net/httprequest.h"

namespace varnomel::net {

// Shared by the caller and its worker (both hold it through a shared_ptr, so a worker that
// outlives the call never writes into freed memory). Once the caller has given up, the worker's
// reply is refused: a late reply never reaches a finished call.
class RequestMailbox {
 public:
  // Worker side, exactly once: the reply, or nothing when no request was made. Dropped when the
  // caller has already given up.
  void deliver(std::optional<HttpReply> reply);

  // Caller side. Waits until the worker has delivered or the deadline has passed; `whileWaiting`,
  // when given, runs on the caller's thread about every 20 ms and never moves the deadline.
  // Returns the reply, or nothing when the worker had none or the deadline passed.
  std::optional<HttpReply> waitForReply(std::chrono::steady_clock::time_point deadline,
                                        const std::function<void()>& whileWaiting);

 private:
  std::mutex mutex_;
  std::condition_variable delivered_changed_;
  std::optional<HttpReply> reply_;
  bool delivered_ = false;
  std::chrono::steady_clock::time_point deliveredAt_;
  bool abandoned_ = false;
};

}  // namespace varnomel::net
