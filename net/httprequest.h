#pragma once
// A small HTTP/1.1 client: one call, one GET or POST, run in a worker thread of its own and
// waited for with a deadline, so that a slow or dead server never holds the caller longer.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace varnomel::net {

class RequestMailbox;

// What a call keeps of a body unless told otherwise; the rest of a larger body is not read.
inline constexpr std::size_t kDefaultBodyLimit = std::size_t{4} << 20;
inline constexpr int kDefaultTimeoutSeconds = 90;

struct HttpRequest {
  std::string address;   // "http://" host [":" port] path; a bare host name also works
  std::string method;    // GET or POST in any letter case, sent as written; empty = GET
  std::string proxy;     // host ":" port of an HTTP proxy; blank = direct
  std::string userName;  // server credentials, used only when not blank
  std::string password;
  std::string headerText;     // extra request lines, each ended by CR LF; sent before the defaults
  std::string formData;       // the POST body
  double timeoutSeconds = 0;  // the deadline of the whole call; 0 or less = 90 s
  std::size_t bodyLimit = kDefaultBodyLimit;
  // Runs on the calling thread while it waits (about every 20 ms), e.g. to process its events.
  std::function<void()> whileWaiting;
};

// The response body (also for 404 and 500), empty when the request failed or the deadline passed.
// rawResponseHeaders, when given, receives the final response's status line and header lines,
// CR LF separated and ending with an empty line; 1024 spaces when they are longer than 1023
// bytes or there were none (a refused connection); empty when the call failed or timed out.
// Safe to call from any thread; calls share nothing but the cookie jar.
std::string RunHttpRequest(const HttpRequest& request, std::string* rawResponseHeaders = nullptr);
std::string RunHttpRequest(const std::string& address, const std::string& method = {},
                           const std::string& proxy = {}, const std::string& userName = {},
                           const std::string& password = {}, const std::string& headerText = {},
                           const std::string& formData = {}, double timeoutSeconds = 0,
                           std::string* rawResponseHeaders = nullptr);

// The body of a call's worker thread: performs the request in the mailbox and writes the reply
// there. False when no request was made (no request record, a method other than GET or POST, or
// no transfer handle).
bool HttpRequestWorker(const std::shared_ptr<RequestMailbox>& mailbox);

}  // namespace varnomel::net
