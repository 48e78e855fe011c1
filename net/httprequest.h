#pragma once
// A small HTTP/1.1 client: one GET or POST per call, performed by a worker thread of its own that
// ends at the call's deadline at the latest, so a slow or dead server never holds anyone longer.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace varnomel::net {

// What a call keeps of a body unless told otherwise; the rest of a larger body is not read.
inline constexpr std::size_t kDefaultBodyLimit = std::size_t{4} << 20;
inline constexpr int kDefaultTimeoutSeconds = 90;
// The most a response's head (status line, header lines and the blank line) may take, as common
// clients bound it; a longer one cuts the transfer off and the reply says so.
inline constexpr std::size_t kHeadLimit = 64 * 1024;
// How long the program's exit waits for the requests still under way.
inline constexpr std::chrono::milliseconds kStopBound{200};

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
  // line, of any length up to kHeadLimit; 1024 spaces when there were none (a refused
  // connection) or they were longer (headTooLarge).
  std::string rawHeaders;
  std::string body;  // also for 404 and 500; what was read when the transfer broke off
  bool headTooLarge = false;  // a head above kHeadLimit cut the transfer off; no body is kept
};

// Called on the worker thread once its transfer has ended: the reply, or nothing when no request
// was made (a method other than GET or POST, libcurl missing, or no transfer handle).
using HttpReplyHandler = std::function<void(std::optional<HttpReply> reply)>;

// Starts the request on a new worker thread and returns at once; the worker performs it, ending
// at the request's deadline at the latest, and then calls onReply. False when no thread could be
// started, the requests are being stopped, or the address, without a proxy, names a host that
// never resolves (HostNeverResolves); onReply is then never called. The first call loads
// libcurl on the calling thread: make it from the main thread (the tickers do). Nothing waits for
// the worker: whatever onReply uses must stay valid on its own (hold it by shared_ptr).
bool StartHttpRequest(HttpRequest request, HttpReplyHandler onReply);

// The blocking call over the same start: waits for the reply until the deadline, running
// request.whileWaiting meanwhile. Nothing when the request failed to start or the deadline
// passed (a reply arriving later is dropped). Safe to call from any thread; calls share nothing
// but the cookie jar.
std::optional<HttpReply> FetchHttpReply(const HttpRequest& request);

// FetchHttpReply's body alone, empty when there was no reply; rawResponseHeaders, when given,
// receives the reply's header text, or becomes empty when there was no reply.
std::string RunHttpRequest(const HttpRequest& request, std::string* rawResponseHeaders = nullptr);

// For the program's exit, before static destructors run: no request starts any more, those
// under way are cut off (their cookies are still saved), and their workers are waited for until
// `bound` has passed. A cookie file being written is finished, and none is begun afterwards.
// True when every worker has ended and no cookie file is being written, so the process may end
// in any way; false when some worker still runs after the bound. Only the first call acts; it is
// also made at exit (before libcurl's and OpenSSL's own clean-up) if the program did not.
bool StopHttpRequests(std::chrono::milliseconds bound = kStopBound);

}  // namespace varnomel::net
