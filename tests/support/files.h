#pragma once
// A file's bytes read and written whole, for the tests' fixtures (the same reading and writing
// as the process helpers').
#include <filesystem>
#include <string>

#include "tests/support/processes.h"

namespace varnomel::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  return testing::ReadFileBytes(path);
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  testing::WriteFileBytes(path, bytes);
}

}  // namespace varnomel::test
