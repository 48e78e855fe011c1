#include "net/requestmailbox.h"

#include <algorithm>
#include <utility>

namespace varnomel::net {

namespace {
constexpr std::chrono::milliseconds kWaitingStep{20};
}  // namespace

RequestMailbox::RequestMailbox(RequestRecord request) : record_(std::move(request)) {}

std::optional<RequestRecord> RequestMailbox::takeRequest() {
  std::lock_guard lock(mutex_);
  auto* request = std::get_if<RequestRecord>(&record_);
  if (!request) return std::nullopt;
  RequestRecord taken = std::move(*request);
  record_ = std::monostate{};
  return taken;
}

bool RequestMailbox::writeReply(ReplyRecord reply) {
  std::lock_guard lock(mutex_);
  if (abandoned_.load(std::memory_order_relaxed)) return false;
  record_ = std::move(reply);
  return true;
}

void RequestMailbox::finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finished_changed_.notify_all();
}

std::optional<ReplyRecord> RequestMailbox::waitForReply(
    std::chrono::steady_clock::time_point deadline, const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  while (!finished_) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      abandoned_.store(true, std::memory_order_relaxed);
      return std::nullopt;
    }
    const auto until = whileWaiting ? std::min(deadline, now + kWaitingStep) : deadline;
    finished_changed_.wait_until(lock, until);
    if (!finished_ && whileWaiting) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  auto* reply = std::get_if<ReplyRecord>(&record_);
  if (!reply) return std::nullopt;
  ReplyRecord taken = std::move(*reply);
  record_ = std::monostate{};
  return taken;
}

}  // namespace varnomel::net
