#pragma once
// The background threads of the network layer. Nobody waits for one while the program runs, but
// each is counted until it ends, so that the program can let them finish before it exits.
#include <chrono>
#include <functional>

namespace varnomel::net {

// Runs `entry` in a new thread. False when no thread could be created or the threads are being
// stopped (entry not run). Whatever the thread shares must be kept alive by the entry itself
// (a shared_ptr), and it must not touch objects that may be destroyed meanwhile.
bool StartThread(std::function<void()> entry);

// From then on no thread starts, and ThreadsStopping() is true; the threads' own work is told to
// end by whoever runs it (StopHttpRequests).
void BeginStoppingThreads();
bool ThreadsStopping();
// Waits until every thread started has ended, or the deadline has passed; true when none runs.
bool WaitForThreads(std::chrono::steady_clock::time_point deadline);

}  // namespace varnomel::net
