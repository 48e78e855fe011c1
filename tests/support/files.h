#pragma once
// A file's bytes read and written whole, for the tests' fixtures.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varnomel::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace varnomel::test
