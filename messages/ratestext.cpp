#include "messages/ratestext.h"

#include "messages/ratescheck.h"
#include "messages/translate.h"

namespace varnomel::messages {

namespace {

constexpr const char* kContext = "Rates";

std::string T(const char* source) { return Tr(kContext, source); }

}  // namespace

std::string RatesProblemReason(const RatesCheck& check) {
  switch (check.fault) {
    case RatesFault::kNone:
      return {};
    case RatesFault::kNoAnswer:
      return T(QT_TRANSLATE_NOOP("Rates", "无法连接服务器"));
    case RatesFault::kTimedOut:
      return T(QT_TRANSLATE_NOOP("Rates", "服务器未及时答复"));
    case RatesFault::kHttpStatus:
      return Arg(T(QT_TRANSLATE_NOOP("Rates", "服务器答复错误 HTTP %1")), {check.detail});
    case RatesFault::kNoStatusLine:
      return T(QT_TRANSLATE_NOOP("Rates", "服务器的答复不完整"));
    case RatesFault::kOlderThanCache:
      return T(QT_TRANSLATE_NOOP("Rates", "服务器的汇率比已有的旧"));
    case RatesFault::kNotStored:
      return T(QT_TRANSLATE_NOOP("Rates", "汇率无法保存"));
    default:
      // The document's faults; the line's tool tip says which.
      return T(QT_TRANSLATE_NOOP("Rates", "服务器的答复无效"));
  }
}

std::string RatesLineText(const RatesStatus& status, const RatesFetchState& fetch) {
  const bool busy = fetch.running;
  const bool problem = !busy && !fetch.problem.ok() && fetch.problemAt;
  if (!busy && !problem) return RatesDateLine(status);
  // Without rates the line's own advice gives way to what is under way.
  std::string line =
      status.available ? RatesDateLine(status) : T(QT_TRANSLATE_NOOP("Rates", "尚无汇率"));
  line += T(QT_TRANSLATE_NOOP("Rates", " · "));
  if (busy) return line + T(QT_TRANSLATE_NOOP("Rates", "正在获取…"));
  line += Arg(T(QT_TRANSLATE_NOOP("Rates", "更新失败：%1（%2）")),
              {RatesProblemReason(fetch.problem), LocalClockTime(*fetch.problemAt)});
  if (fetch.retryAt)
    line += Arg(T(QT_TRANSLATE_NOOP("Rates", "，%1 重试")), {LocalClockTime(*fetch.retryAt)});
  return line;
}

std::string RatesSwitchOffText() {
  return T(QT_TRANSLATE_NOOP("Rates",
                             "“获取汇率”已关闭，没有联网获取汇率。\n"
                             "可在“设置 → 系统设置 → 常规”中勾选“获取汇率”。"));
}

std::string CnyUpperFaultText(CnyUpperFault fault) {
  switch (fault) {
    case CnyUpperFault::kNone:
      return {};
    case CnyUpperFault::kTooLarge:
      return T(QT_TRANSLATE_NOOP("Rates", "金额太大：大写金额最多写到仟亿"));
    case CnyUpperFault::kNotFinite:
      break;
  }
  return T(QT_TRANSLATE_NOOP("Rates", "不是金额"));
}

}  // namespace varnomel::messages
