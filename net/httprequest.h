#pragma once
// A small HTTP/1.1 client: one GET or POST per call, performed by a worker thread of its own that
// ends at the call's deadline at the latest, so a slow or dead server never holds anyone longer.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace varnomel::net {

// What a call keeps of a body unless told otherwise; the rest of a larger body is not read.
inline constexpr std::size_t kDefaultBodyLimit = std::size_t{4} << 20;
inline constexpr int kDefaultTimeoutSeconds = 90;

// Every field has its default, so that a request names only what it sets:
// RunHttpRequest({.address = url, .timeoutSeconds = 5}).
struct HttpRequest {
  std::string address{};   // "http://" host [":" port] path; a bare host name also works
  std::string method{};    // GET or POST in any letter case, sent as written; empty = GET
  std::string proxy{};     // host ":" port of an HTTP proxy; blank = direct
  std::string userName{};  // server credentials, used only when not blank
  std::string password{};
  std::string headerText{};   // extra request lines, each ended by CR LF; sent before the defaults
  std::string formData{};     // the POST body
  double timeoutSeconds = 0;  // the deadline of the whole call; 0 or less = 90 s
  std::size_t bodyLimit = kDefaultBodyLimit;
  // RunHttpRequest only: runs on the calling thread while it waits (about every 20 ms), e.g. to
  // process its events.
  std::function<void()> whileWaiting{};
};

struct HttpReply {
  // The final response's status line and header lines, CR LF separated and ending with an empty
  // line; 1024 spaces when they are longer than 1023 bytes or there were none (a refused
  // connection).
  std::string rawHeaders;
  std::string body;  // also for 404 and 500; what was read when the transfer broke off
};

// Called on the worker thread once its transfer has ended: the reply, or nothing when no request
// was made (a method other than GET or POST, or no transfer handle).
using HttpReplyHandler = std::function<void(std::optional<HttpReply> reply)>;

// Starts the request on a new worker thread and returns at once; the worker performs it, ending
// at the request's deadline at the latest, and then calls onReply. False when no thread could be
// started (onReply is then never called). Nothing waits for the worker: whatever onReply uses
// must stay valid on its own (hold it by shared_ptr).
bool StartHttpRequest(HttpRequest request, HttpReplyHandler onReply);

// The blocking call over the same start: waits for the reply until the deadline, running
// request.whileWaiting meanwhile. Returns the body, empty when the request failed or the deadline
// passed (a reply arriving later is dropped). rawResponseHeaders, when given, receives the reply's
// header text, or becomes empty when there was no reply. Safe to call from any thread; calls
// share nothing but the cookie jar.
std::string RunHttpRequest(const HttpRequest& request, std::string* rawResponseHeaders = nullptr);

}  // namespace varnomel::net
