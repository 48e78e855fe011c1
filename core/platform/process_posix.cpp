#include <csignal>
#include <cstdlib>

#include "core/platform/process.h"

namespace varnomel::platform {

void KeepRunningPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

// The streams are bytes already, and a terminal takes UTF-8 as it is.
void UseUtf8StandardStreams() {}

std::string UserInterfaceLanguage() {
  for (const char* name : {"LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

}  // namespace varnomel::platform
