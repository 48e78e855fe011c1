#pragma once
// What the currency page says about its rates and their fetch, and about an amount's uppercase.
#include <string>

#include "core/money/cnyupper.h"
#include "core/money/rates.h"

namespace varnomel::messages {

// Why the last attempt gave no new rates, in a few words for the rates line: "无法连接服务器",
// "服务器未及时答复", "服务器答复错误 HTTP 503". Empty when it gave them.
std::string RatesProblemReason(const RatesCheck& check);

// The rates line: where the rates come from and their date (DescribeRates), then what the fetch
// is doing or why it last gave none: "欧洲央行参考汇率 · 2027-01-04 · 正在获取…",
// "欧洲央行参考汇率 · 2027-01-04 · 更新失败：无法连接服务器（19:05），19:10 重试".
std::string RatesLineText(const RatesStatus& status, const RatesFetchState& fetch);

// What 刷新汇率 says while the switch 获取汇率 is off, and where to turn it on.
std::string RatesSwitchOffText();

// Why an amount has no uppercase: too large, or no number.
std::string CnyUpperFaultText(CnyUpperFault fault);

}  // namespace varnomel::messages
