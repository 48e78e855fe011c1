#include "net/startthread.h"

#include <system_error>
#include <thread>
#include <utility>

namespace varnomel::net {

bool StartThread(std::function<void()> entry) {
  try {
    std::thread(std::move(entry)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;  // out of threads: the caller's work simply does not happen
  }
}

}  // namespace varnomel::net
