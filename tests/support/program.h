#pragma once
// Running varnomel-cli as a program in the tests: the program's path; a run is RunProgram of the
// process helpers, in a TempDir of theirs. The test target defines VARNOMEL_CLI_PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/processes.h"

namespace varnomel::test {

using testing::Outcome;
using testing::RunProgram;
using testing::TempDir;

inline std::string CliPath() {
  // VARNOMEL_CLI lets the tests run against another build of the program.
  if (const char* p = std::getenv("VARNOMEL_CLI")) return p;
  return VARNOMEL_CLI_PATH;
}

}  // namespace varnomel::test
