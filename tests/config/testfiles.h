#pragma once
// Real files in a private temporary directory for the config.dat tests, and the writers that
// several tests run at once. Paths are UTF-8 on every system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/config/configfile.h"
#include "core/text/gbk.h"
#include "tests/support/processes.h"

namespace varnomel::testing {

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  WriteFileBytes(PathOf(path), bytes);
}

inline std::string ReadBytes(const std::string& path) { return ReadFileBytes(PathOf(path)); }

// UTF-8 source text as the GBK bytes config.dat holds.
inline std::string Gbk(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(Utf8ToGbk(utf8, &out)) << utf8;
  return out;
}

// Only config.dat and its lock file may remain: no temporary file is ever left behind.
inline void ExpectNoStrayFiles(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = Utf8(entry.path().filename());
    EXPECT_TRUE(name == "config.dat" || name == "config.dat.lock") << name;
  }
}

// Writers that run at once, each setting keys of its own in two shared sections.
inline constexpr int kWriters = 4;
inline constexpr int kWritesEach = 25;

inline void ExpectEveryKey(const std::string& path) {
  const ConfigFile config(path);
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kWritesEach; ++i)
      EXPECT_EQ(config.Read("s" + std::to_string(w % 2),
                            "w" + std::to_string(w) + "_" + std::to_string(i)),
                std::to_string(i))
          << "writer " << w << " key " << i;
  EXPECT_EQ(config.Read("zzz", "end"), "1");
}

inline bool WriteMany(const std::string& path, int writer) {
  ConfigFile config(path);
  bool ok = true;
  for (int i = 0; i < kWritesEach; ++i)
    ok = config.Write("s" + std::to_string(writer % 2),
                      "w" + std::to_string(writer) + "_" + std::to_string(i), std::to_string(i)) &&
         ok;
  return ok;
}

}  // namespace varnomel::testing
