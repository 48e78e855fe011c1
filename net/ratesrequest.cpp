#include "net/ratesrequest.h"

#include <utility>

namespace varnomel::net {

HttpRequest RatesRequest(std::string address, std::size_t sizeLimit) {
  return {.address = std::move(address),
          .timeoutSeconds = kRatesTimeoutSeconds,
          .bodyLimit = sizeLimit + 1};
}

int StatusOfHeaders(std::string_view rawHeaders) {
  // "HTTP/" version, one space, three digits, then a space or the end of the line.
  if (rawHeaders.substr(0, 5) != "HTTP/") return 0;
  const std::size_t space = rawHeaders.find(' ');
  if (space == std::string_view::npos || rawHeaders.size() < space + 4) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    const char c = rawHeaders[i];
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  if (rawHeaders.size() > space + 4) {
    const char after = rawHeaders[space + 4];
    if (after != ' ' && after != '\r' && after != '\n') return 0;
  }
  return status;
}

RatesAnswer RatesAnswerOf(const std::optional<HttpReply>& reply) {
  RatesAnswer answer;
  if (!reply) {
    answer.timedOut = true;
    return answer;
  }
  answer.status = StatusOfHeaders(reply->rawHeaders);
  answer.headTooLarge = reply->headTooLarge;
  answer.replied = answer.status != 0 || !reply->body.empty() || answer.headTooLarge;
  answer.body = reply->body;
  return answer;
}

RatesAnswer FetchRatesAnswer(const std::string& address, std::size_t sizeLimit) {
  return RatesAnswerOf(FetchHttpReply(RatesRequest(address, sizeLimit)));
}

RatesUpdate UpdateRates(const std::string& address, const std::string& cachePath,
                        std::string_view today) {
  return ApplyRatesAnswer(cachePath, FetchRatesAnswer(address), today);
}

}  // namespace varnomel::net
