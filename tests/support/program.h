#pragma once
// Running varnomel-cli as a program in the tests: the program's path and a temporary folder of
// its own; a run is RunProgram of the process helpers. The test target defines VARNOMEL_CLI_PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/processes.h"

namespace varnomel::test {

using testing::Outcome;
using testing::RunProgram;

inline std::string CliPath() {
  // VARNOMEL_CLI lets the tests run against another build of the program.
  if (const char* p = std::getenv("VARNOMEL_CLI")) return p;
  return VARNOMEL_CLI_PATH;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnomel-cli-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace varnomel::test
