#pragma once
// A fresh cookie file per test, so no test sees another's cookies or the user's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "net/cookiejar.h"

namespace varnomel::test {

class CookieDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("varnomel-net-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    cookieFile_ = (dir_ / "jar" / "cookies.txt").string();
    net::SetCookieFilePath(cookieFile_);
  }
  void TearDown() override {
    net::SetCookieFilePath({});
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
  std::string cookieFile_;
};

}  // namespace varnomel::test
