#pragma once
// A fresh cookie file per test, so no test sees another's cookies or the user's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "net/cookiejar.h"
#include "net/curlapi.h"

namespace varnomel::test {

// Waits (10 s at most) until no request holds libcurl any more and it is unloaded: a worker lets
// it go just after it has handed over its reply. True when it is.
inline bool WaitUntilCurlUnloaded() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (net::CurlIfLoaded()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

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
