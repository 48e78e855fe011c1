#pragma once
// The per-call record that carries one request to its worker thread and the reply back.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace varnomel::net {

struct RequestRecord {
  std::string address;
  std::string method;
  std::string proxy;
  std::string userName;
  std::string password;
  std::string headerText;
  std::string formData;
  long timeoutMs = 0;         // the worker gives up on its own after this long as well
  std::size_t bodyLimit = 0;  // bytes of body kept; the transfer stops beyond them
};

struct ReplyRecord {
  std::string rawHeaders;
  std::string body;
};

// Shared by the caller and its worker (both hold it through a shared_ptr, so an abandoned worker
// never writes into freed memory). Once the caller has given up, the worker's reply is refused:
// a late reply never reaches a finished call.
class RequestMailbox {
 public:
  explicit RequestMailbox(RequestRecord request);

  // Worker side. Takes the request out, leaving the mailbox empty.
  std::optional<RequestRecord> takeRequest();
  // False when the caller has already given up; the reply is then dropped.
  bool writeReply(ReplyRecord reply);
  // The worker is done, with or without a reply. Must be called exactly once.
  void finish();
  // Polled by the transfer so that an abandoned worker stops soon.
  bool abandoned() const { return abandoned_.load(std::memory_order_relaxed); }

  // Caller side. Waits until the worker has finished or the deadline has passed; `whileWaiting`,
  // when given, runs on the caller's thread about every 20 ms and never moves the deadline.
  // Returns the reply, or nothing when the worker ended without one or the deadline passed (the
  // worker is then abandoned).
  std::optional<ReplyRecord> waitForReply(std::chrono::steady_clock::time_point deadline,
                                          const std::function<void()>& whileWaiting);

 private:
  std::mutex mutex_;
  std::condition_variable finished_changed_;
  std::variant<std::monostate, RequestRecord, ReplyRecord> record_;
  bool finished_ = false;
  std::atomic<bool> abandoned_{false};
};

}  // namespace varnomel::net
