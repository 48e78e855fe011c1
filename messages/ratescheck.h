#pragma once
// What the currency page and varnomel-cli say about the rates: their date, their age and why a
// document, an answer or the cache gave none.
#include <string>

#include "core/money/rates.h"

namespace varnomel::messages {

// What went wrong: "服务器答复错误 HTTP 404", "尚无汇率文件 /…/rates.xml"; empty for no fault.
std::string RatesCheckText(const RatesCheck& check);

// "欧洲央行参考汇率 · 2026-12-18", or "尚无汇率：连接网络后自动获取".
std::string RatesDateLine(const RatesStatus& status);

// "汇率已过期 8 天" for rates older than kRatesStaleDays, else empty.
std::string RatesStaleText(const RatesStatus& status);

}  // namespace varnomel::messages
