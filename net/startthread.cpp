#include "net/startthread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace varnomel::net {

namespace {

struct Threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  std::atomic<bool> stopping{false};
};

// Never destroyed: a thread may still end while the process exits.
Threads& TheThreads() {
  static Threads* const threads = new Threads;
  return *threads;
}

}  // namespace

bool StartThread(std::function<void()> entry) {
  Threads& threads = TheThreads();
  {
    std::lock_guard lock(threads.mutex);
    if (threads.stopping) return false;
    ++threads.running;
  }
  try {
    std::thread([&threads, entry = std::move(entry)]() mutable {
      entry();
      entry = nullptr;  // what it holds is released before the thread counts as ended
      std::lock_guard lock(threads.mutex);
      --threads.running;
      threads.ended.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    std::lock_guard lock(threads.mutex);
    --threads.running;  // out of threads: the caller's work simply does not happen
    threads.ended.notify_all();
    return false;
  }
}

void BeginStoppingThreads() {
  Threads& threads = TheThreads();
  std::lock_guard lock(threads.mutex);
  threads.stopping = true;
}

bool ThreadsStopping() { return TheThreads().stopping.load(); }

bool WaitForThreads(std::chrono::steady_clock::time_point deadline) {
  Threads& threads = TheThreads();
  std::unique_lock lock(threads.mutex);
  return threads.ended.wait_until(lock, deadline, [&] { return threads.running == 0; });
}

}  // namespace varnomel::net
