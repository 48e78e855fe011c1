#pragma once
// Fetching the currency reference rates over the HTTP client, and what becomes of the answer.
// Plain C++ (no Qt): varnomel-cli fetches with it, and so does the window's background fetch.
#include <optional>
#include <string>
#include <string_view>

#include "core/money/rates.h"
#include "net/httprequest.h"

namespace varnomel::net {

// The rates server gets this long for its whole answer.
inline constexpr double kRatesTimeoutSeconds = 30;

// A GET of the address that reads one byte more than `sizeLimit`: enough to know that a larger
// answer is too large, without reading it all.
HttpRequest RatesRequest(std::string address, std::size_t sizeLimit = kRatesSizeLimit);

// The status code of the status line of raw response headers ("HTTP/1.1 200 OK" gives 200); 0
// when they hold none.
int StatusOfHeaders(std::string_view rawHeaders);

// The reply as the rates checks take it. No reply (the deadline passed: timed out), or one
// without a status line and without a body (a refused connection), is no answer; one whose head
// was too long is an answer refused for that.
RatesAnswer RatesAnswerOf(const std::optional<HttpReply>& reply);

// Fetches the document at `address` now, reading at most one byte more than `sizeLimit`. Blocks
// the calling thread until the answer or the deadline; never call it on a window's thread.
RatesAnswer FetchRatesAnswer(const std::string& address,
                             std::size_t sizeLimit = kRatesSizeLimit);

// Fetches the rates from `address` now and applies the answer to the cache (ApplyRatesAnswer).
// Blocks like FetchRatesAnswer.
RatesUpdate UpdateRates(const std::string& address, const std::string& cachePath,
                        std::string_view today);

}  // namespace varnomel::net
