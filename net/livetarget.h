#pragma once
// How a background thread that nobody waits for hands its result to a QObject that may be gone
// by then: the thread holds a LiveTarget by shared_ptr, and the object clears it when destroyed.
#include <QMetaObject>
#include <mutex>
#include <utility>

namespace varnomel::net {

template <typename Target>
class LiveTarget {
 public:
  explicit LiveTarget(Target* target) : target_(target) {}

  // From the target's destructor: nothing is posted any more.
  void clear() {
    std::lock_guard lock(mutex_);
    target_ = nullptr;
  }

  // From any thread: runs call(target) on the target's own thread, if the target still lives.
  // Qt drops the posted call when the target is destroyed before it runs. Since the thread holds
  // no Qt object of the target's, nothing of the target is ever released on that thread.
  template <typename Call>
  void post(Call call) {
    std::lock_guard lock(mutex_);
    if (!target_) return;
    Target* const target = target_;
    QMetaObject::invokeMethod(
        target, [target, call = std::move(call)]() mutable { call(target); }, Qt::QueuedConnection);
  }

 private:
  std::mutex mutex_;
  Target* target_;
};

}  // namespace varnomel::net
