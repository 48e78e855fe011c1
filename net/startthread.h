#pragma once
// Background threads that nobody waits for.
#include <functional>

namespace varnomel::net {

// Runs `entry` in a new detached thread. False when no thread could be created (entry not run).
// Nothing ever joins or kills the thread: whatever it shares must be kept alive by the entry
// itself (a shared_ptr), and it must not touch objects that may be destroyed meanwhile.
bool StartThread(std::function<void()> entry);

}  // namespace varnomel::net
