#include "messages/ratescheck.h"

#include "messages/translate.h"

namespace varnomel::messages {

namespace {

constexpr const char* kContext = "RatesCheck";

std::string T(const char* source) { return Tr(kContext, source); }

// The fault's sentence, %1 standing for its detail.
const char* FaultText(RatesFault fault) {
  switch (fault) {
    case RatesFault::kNone:
      return nullptr;
    case RatesFault::kNoAnswer:
      return QT_TRANSLATE_NOOP("RatesCheck", "未能连接汇率服务器");
    case RatesFault::kTimedOut:
      return QT_TRANSLATE_NOOP("RatesCheck", "汇率服务器未及时答复");
    case RatesFault::kHttpStatus:
      return QT_TRANSLATE_NOOP("RatesCheck", "服务器答复错误 HTTP %1");
    case RatesFault::kNoStatusLine:
      return QT_TRANSLATE_NOOP("RatesCheck", "服务器的答复没有状态行");
    case RatesFault::kHeadTooLarge:
      return QT_TRANSLATE_NOOP("RatesCheck", "服务器答复的头部超过 64 KB");
    case RatesFault::kTooLarge:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复超过 %1");
    case RatesFault::kNotWellFormed:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复不是完整的 XML 文档（%1）");
    case RatesFault::kNotEuroRates:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复不是欧元参考汇率");
    case RatesFault::kNoDate:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复没有汇率日期");
    case RatesFault::kBadDate:
      return QT_TRANSLATE_NOOP("RatesCheck", "汇率日期无效：%1");
    case RatesFault::kFutureDate:
      return QT_TRANSLATE_NOOP("RatesCheck", "汇率日期 %1 尚未到来");
    case RatesFault::kBadCurrency:
      return QT_TRANSLATE_NOOP("RatesCheck", "货币代码无效或重复：%1");
    case RatesFault::kBadRate:
      return QT_TRANSLATE_NOOP("RatesCheck", "%1 的汇率不是大于 0 的数");
    case RatesFault::kNoCny:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复没有人民币汇率");
    case RatesFault::kOlderThanCache:
      return QT_TRANSLATE_NOOP("RatesCheck", "答复的日期 %1 早于已有汇率");
    case RatesFault::kNotStored:
      return QT_TRANSLATE_NOOP("RatesCheck", "汇率无法保存到 %1");
    case RatesFault::kNoCache:
      return QT_TRANSLATE_NOOP("RatesCheck", "尚无汇率文件 %1");
    case RatesFault::kUnreadable:
      return QT_TRANSLATE_NOOP("RatesCheck", "汇率文件 %1 无法读取");
  }
  return nullptr;
}

}  // namespace

std::string RatesCheckText(const RatesCheck& check) {
  const char* text = FaultText(check.fault);
  return text ? Arg(T(text), {check.detail}) : std::string();
}

std::string RatesDateLine(const RatesStatus& status) {
  if (!status.available) return T(QT_TRANSLATE_NOOP("RatesCheck", "尚无汇率：连接网络后自动获取"));
  return Arg(T(QT_TRANSLATE_NOOP("RatesCheck", "欧洲央行参考汇率 · %1")), {status.date});
}

std::string RatesStaleText(const RatesStatus& status) {
  if (status.staleDays <= 0) return {};
  return Arg(T(QT_TRANSLATE_NOOP("RatesCheck", "汇率已过期 %1 天")),
             {std::to_string(status.staleDays)});
}

}  // namespace varnomel::messages
