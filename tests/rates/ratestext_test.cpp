// The rates line as the currency page writes it: the source and date, then the fetch under way
// or why the last one gave no rates, when, and when it is tried again.
#include "messages/ratestext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

namespace varnomel {
namespace {

std::chrono::system_clock::time_point At(int hour, int minute) {
  std::tm local{};
  local.tm_year = 2027 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 4;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

RatesStatus WithRates() {
  RatesStatus status;
  status.available = true;
  status.date = "2027-01-04";
  return status;
}

RatesFetchState Failed(RatesFault fault, std::string detail, bool retry) {
  RatesFetchState fetch;
  fetch.problem = {fault, std::move(detail)};
  fetch.problemAt = At(19, 5);
  if (retry) fetch.retryAt = At(19, 10);
  return fetch;
}

TEST(RatesLineText, TheDateThenWhatTheFetchIsDoingOrWhyItFailed) {
  const struct {
    const char* name;
    RatesStatus status;
    RatesFetchState fetch;
    const char* line;
  } cases[] = {
      {"NothingToSay", WithRates(), {}, "欧洲央行参考汇率 · 2027-01-04"},
      {"Fetching", WithRates(), {true, {}, {}, {}}, "欧洲央行参考汇率 · 2027-01-04 · 正在获取…"},
      {"NoServerAndARetry", WithRates(), Failed(RatesFault::kNoAnswer, "", true),
       "欧洲央行参考汇率 · 2027-01-04 · 更新失败：无法连接服务器（19:05），19:10 重试"},
      {"NoReplyInTime", WithRates(), Failed(RatesFault::kTimedOut, "", true),
       "欧洲央行参考汇率 · 2027-01-04 · 更新失败：服务器未及时答复（19:05），19:10 重试"},
      {"AnHttpErrorAfterTheLastRetry", WithRates(), Failed(RatesFault::kHttpStatus, "503", false),
       "欧洲央行参考汇率 · 2027-01-04 · 更新失败：服务器答复错误 HTTP 503（19:05）"},
      {"ARefusedDocument", WithRates(), Failed(RatesFault::kNotWellFormed, "line 3: x", false),
       "欧洲央行参考汇率 · 2027-01-04 · 更新失败：服务器的答复无效（19:05）"},
      {"NoRatesYet", RatesStatus{},
       Failed(RatesFault::kNoAnswer, "", true),
       "尚无汇率 · 更新失败：无法连接服务器（19:05），19:10 重试"},
      {"NoRatesYetAndFetching", RatesStatus{},
       {true, {}, {}, {}}, "尚无汇率 · 正在获取…"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(messages::RatesLineText(c.status, c.fetch), c.line) << c.name;
}

TEST(CnyUpperFaultText, SaysWhyThereIsNoUppercase) {
  EXPECT_EQ(messages::CnyUpperFaultText(CnyUpperFault::kNone), "");
  EXPECT_EQ(messages::CnyUpperFaultText(CnyUpperFault::kTooLarge),
            "金额太大：大写金额最多写到仟亿");
  EXPECT_FALSE(messages::CnyUpperFaultText(CnyUpperFault::kNotFinite).empty());
}

}  // namespace
}  // namespace varnomel
