#include "net/requestmailbox.h"

#include <algorithm>
#include <utility>

namespace varnomel::net {

namespace {
constexpr std::chrono::milliseconds kWaitingStep{20};
}  // namespace

void RequestMailbox::deliver(std::optional<HttpReply> reply) {
  {
    std::lock_guard lock(mutex_);
    if (abandoned_) return;
    reply_ = std::move(reply);
    delivered_ = true;
    deliveredAt_ = std::chrono::steady_clock::now();
  }
  delivered_changed_.notify_all();
}

std::optional<HttpReply> RequestMailbox::waitForReply(
    std::chrono::steady_clock::time_point deadline, const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  while (!delivered_) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      abandoned_ = true;
      return std::nullopt;
    }
    const auto until = whileWaiting ? std::min(deadline, now + kWaitingStep) : deadline;
    delivered_changed_.wait_until(lock, until);
    if (!delivered_ && whileWaiting) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  // A reply that came after the deadline, while this thread was not yet awake to see it pass,
  // is as late as one that came later still.
  if (deliveredAt_ > deadline) {
    abandoned_ = true;
    return std::nullopt;
  }
  return std::move(reply_);
}

}  // namespace varnomel::net
