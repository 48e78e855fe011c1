#include "net/httprequest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "core/text/textops.h"
#include "net/cookiejar.h"
#include "net/curlapi.h"
#include "net/localaddress.h"
#include "net/platform/sockets.h"
#include "net/requestmailbox.h"
#include "net/startthread.h"
#include "net/url.h"

namespace varnomel::net {

namespace {

constexpr char kAgentName[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDefaultAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
constexpr std::string_view kDefaultLanguageLine = "Accept-Language: zh-cn\r\n";
constexpr std::string_view kPostContentTypeLine =
    "Content-Type: application/x-www-form-urlencoded\r\n";
// The raw header text of a reply that had none, or one too long to keep: this many spaces.
constexpr std::size_t kRawHeaderBuffer = 1024;
// Redirects followed within one call, as browsers bound them.
constexpr long kMaxRedirects = 5;
// libcurl's smallest receive buffer; reads are never larger than this.
constexpr long kReceiveBuffer = 1024;
// All response heads of one call together (redirects included); a server that sends more is
// cut off rather than allowed to fill memory.
constexpr std::size_t kHeaderBytesLimit = 256 * 1024;

// The transfers under way, each in its worker's own multi handle, so that stopping can wake
// every one of them out of its wait at once.
struct Transfers {
  std::mutex mutex;
  std::set<CURLM*> waiting;
};

Transfers& TheTransfers() {
  static Transfers* const transfers = new Transfers;  // never destroyed, as the workers
  return *transfers;
}

// The caller's lines first, then each default line the text does not already name.
std::string CompleteHeaderText(const HttpRequest& request, bool post) {
  std::string header = request.headerText;
  if (text::FindNoCase(header, "Accept: ") < 0) header += kDefaultAcceptLine;
  if (text::FindNoCase(header, "Referer: ") < 0) {
    header += "Referer: ";
    header += request.address;
    header += kCrLf;
  }
  if (text::FindNoCase(header, "Accept-Language: ") < 0) header += kDefaultLanguageLine;
  if (post && !request.formData.empty()) {
    if (text::FindNoCase(header, "Content-Type: ") < 0) header += kPostContentTypeLine;
    header += "Content-Length: " + std::to_string(request.formData.size());
    header += kCrLf;
  }
  return header;
}

// The header text as libcurl's list, followed by empty entries that stop libcurl from adding
// lines of its own that the text does not hold (an entry "Name:" only removes libcurl's line).
curl_slist* HeaderList(const CurlApi& curl, std::string_view header, bool post) {
  curl_slist* list = nullptr;
  std::size_t begin = 0;
  while (begin < header.size()) {
    std::size_t end = header.find('\n', begin);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) list = curl.slist_append(list, std::string(line).c_str());
    begin = end + 1;
  }
  list = curl.slist_append(list, "Accept:");
  if (post) {
    list = curl.slist_append(list, "Expect:");
    list = curl.slist_append(list, "Content-Type:");
    list = curl.slist_append(list, "Content-Length:");
  }
  return list;
}

// Direct and proxied addresses alike are rebuilt from their parts, so that what is sent is what
// HostOfUrl, PortOfUrl and PathOfUrl read.
std::string TransferUrl(std::string_view address) {
  const bool secure = IsSecureUrl(address);
  std::string url = (secure ? "https://" : "http://") + HostOfUrl(address, false);
  const int port = PortOfUrl(address);
  if (port != (secure ? 443 : 80)) url += ":" + std::to_string(port);
  return url + PathOfUrl(address);
}

struct Transfer {
  std::size_t bodyLimit = 0;
  std::string body;
  std::string headers;  // of the latest response only
  std::size_t headBytes = 0;  // of the latest response, as received
  std::size_t headerBytesSeen = 0;
  bool sawStatusLine = false;
  bool headersComplete = false;
  bool headTooLarge = false;
  // Response heads read so far: a connection opened before the first one ends is for the
  // address the caller gave, any later one for a redirect.
  int headsComplete = 0;
  // Set when the caller's own address is a local one: its redirects may then stay local.
  bool localAllowed = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const size_t room = transfer.bodyLimit - transfer.body.size();
  if (bytes > room) {
    transfer.body.append(data, room);
    return 0;  // stops the transfer: the rest is never read
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// A head longer than kHeadLimit, or all heads of the call together longer than
// kHeaderBytesLimit, stop the transfer: the reply then says its head was too large.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  transfer.headerBytesSeen += bytes;
  if (transfer.headerBytesSeen > kHeaderBytesLimit) {
    transfer.headTooLarge = true;
    return 0;
  }
  std::string_view line(data, bytes);
  // Redirects and interim (1xx) responses each start a new block; only the last one counts.
  if (line.substr(0, 5) == "HTTP/") {
    transfer.headers.clear();
    transfer.headBytes = 0;
    transfer.sawStatusLine = true;
    transfer.headersComplete = false;
  } else if (!transfer.sawStatusLine || transfer.headersComplete) {
    return bytes;  // trailers after a chunked body
  }
  transfer.headBytes += bytes;
  if (transfer.headBytes > kHeadLimit) {
    transfer.headTooLarge = true;
    return 0;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) {
    transfer.headersComplete = true;
    ++transfer.headsComplete;
  }
  transfer.headers.append(line);
  transfer.headers.append(kCrLf);
  return bytes;
}

// Every connection of a transfer, to the address actually connected to (after name resolution,
// so a name cannot hide where it leads). A redirect never reaches a service of the user's own
// machine or network (loopback, link-local, private) unless the caller's address was itself one.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto& transfer = *static_cast<Transfer*>(user);
  const bool local = IsLocalAddress(&address->addr);
  if (transfer.headsComplete == 0)
    transfer.localAllowed = transfer.localAllowed || local;
  else if (local && !transfer.localAllowed)
    return CURL_SOCKET_BAD;
  return platform::OpenSocket(address->family, address->socktype, address->protocol);
}

// The deadline of the whole call in milliseconds: the caller's wait and the worker's transfer
// both end by it.
long TimeoutMs(const HttpRequest& request) {
  const double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds
                                                    : static_cast<double>(kDefaultTimeoutSeconds);
  return std::max(1L, static_cast<long>(std::trunc(seconds * 1000.0)));
}

// Where the request goes and how: address, protocol, deadline, proxy and credentials.
void SetConnection(const CurlApi& curl, CURL* easy, const HttpRequest& request) {
  curl.easy_setopt(easy, CURLOPT_URL, TransferUrl(request.address).c_str());
  // An https address is fetched over TLS with its certificate checked (libcurl's default) and
  // never redirected to plain http; a plain http address may be redirected to https.
  const bool secure = IsSecureUrl(request.address);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl.easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  curl.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl.easy_setopt(easy, CURLOPT_USERAGENT, kAgentName);
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMs(request));

  // An empty proxy also keeps libcurl from taking one from the environment.
  std::string proxy;
  if (!text::IsBlank(request.proxy)) {
    proxy = text::Find(request.proxy, "://") > 0 ? request.proxy : "http://" + request.proxy;
  }
  curl.easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  curl.easy_setopt(easy, CURLOPT_NOPROXY, "");

  if (!text::IsBlank(request.userName) || !text::IsBlank(request.password)) {
    // Any scheme the server asks for; nothing is sent before it asks.
    curl.easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    if (!text::IsBlank(request.userName))
      curl.easy_setopt(easy, CURLOPT_USERNAME, request.userName.c_str());
    if (!text::IsBlank(request.password))
      curl.easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
  }
}

// The method as written and, for a POST, the form data (which must outlive the transfer).
void SetMethod(const CurlApi& curl, CURL* easy, const HttpRequest& request,
               std::string_view upperMethod, bool post) {
  if (post) {
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.formData.size()));
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.formData.data());
  } else {
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (!upperMethod.empty() && request.method != upperMethod)
    curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

// The body of a worker thread: performs the request and collects the reply. Nothing when no
// request was made (a method other than GET or POST, or no transfer handle).
// Runs the transfer in a multi handle of its own, so that its wait can be woken from another
// thread: it ends with the transfer, at its deadline, or as soon as the threads are stopped.
void Perform(const CurlApi& curl, CURL* easy) {
  CURLM* multi = curl.multi_init();
  if (!multi) return;
  Transfers& transfers = TheTransfers();
  {
    std::lock_guard lock(transfers.mutex);
    transfers.waiting.insert(multi);
  }
  // Registered before the first look at ThreadsStopping(): a stop that comes later wakes the
  // wait below, one that came earlier is seen here.
  curl.multi_add_handle(multi, easy);
  int running = 1;
  while (running > 0 && !ThreadsStopping()) {
    if (curl.multi_perform(multi, &running) != CURLM_OK || running == 0) break;
    curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Cut off by the stop: the name lookup, if it still runs, is not waited for.
  if (running > 0) curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl.multi_remove_handle(multi, easy);
  {
    std::lock_guard lock(transfers.mutex);
    transfers.waiting.erase(multi);
  }
  curl.multi_cleanup(multi);
}

// The body of a worker thread: performs the request and collects the reply. Nothing when no
// request was made (a method other than GET or POST, no libcurl, or no transfer handle).
std::optional<HttpReply> HttpRequestWorker(const HttpRequest& request, const CurlApi* api) {
  const std::string method = text::ToUpperAscii(request.method);
  const bool post = method == "POST";
  if (!method.empty() && method != "GET" && !post) return std::nullopt;

  if (!api) return std::nullopt;
  const CurlApi& curl = *api;
  CURL* easy = curl.easy_init();
  if (!easy) return std::nullopt;

  Transfer transfer;
  transfer.bodyLimit = request.bodyLimit;
  SetConnection(curl, easy, request);
  const std::string header = CompleteHeaderText(request, post);
  curl_slist* headerList = HeaderList(curl, header, post);
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
  SetMethod(curl, easy, request, method, post);
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl.easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
  curl.easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer);
  UseCookieJar(easy);

  // A failed or cut transfer is no failure of the call: the reply holds what was read. Its
  // cookies are kept also when the program is stopping, so a reply that came is never lost.
  Perform(curl, easy);
  SaveCookieJar(easy);
  curl.easy_cleanup(easy);
  curl.slist_free_all(headerList);

  HttpReply reply;
  reply.headTooLarge = transfer.headTooLarge;
  if (transfer.sawStatusLine && !transfer.headTooLarge)
    reply.rawHeaders = std::move(transfer.headers);
  else
    reply.rawHeaders.assign(kRawHeaderBuffer, ' ');
  if (!transfer.headTooLarge) reply.body = std::move(transfer.body);
  return reply;
}

void StopAtExit() { StopHttpRequests(kStopBound); }

}  // namespace

bool StartHttpRequest(HttpRequest request, HttpReplyHandler onReply) {
  // Fetched directly, a name that never resolves can only fail: no request, and no library
  // loaded for it. A proxy resolves names itself, so through one the request is made.
  if (text::IsBlank(request.proxy) && HostNeverResolves(request.address)) return false;
  // Loaded here, on the caller's thread, so that no worker ever initialises libcurl (and with it
  // OpenSSL); the worker holds it until its transfer is over, and the last to end lets it go.
  // The exit hook is registered after the first initialisation, so it runs before OpenSSL's own
  // clean-up at exit.
  CurlHold curl = Curl();
  static std::once_flag once;
  if (curl) std::call_once(once, [] { std::atexit(StopAtExit); });
  request.whileWaiting = nullptr;  // the caller's own: never run, nor released, on the worker
  return StartThread(
      [request = std::move(request), onReply = std::move(onReply), curl = std::move(curl)] {
        onReply(HttpRequestWorker(request, curl.get()));
      });
}

bool StopHttpRequests(std::chrono::milliseconds bound) {
  static std::once_flag once;
  static bool stopped = false;
  std::call_once(once, [bound] {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    BeginStoppingThreads();
    if (const CurlHold curl = CurlIfLoaded()) {
      Transfers& transfers = TheTransfers();
      std::lock_guard lock(transfers.mutex);
      for (CURLM* multi : transfers.waiting) curl->multi_wakeup(multi);
    }
    const bool ended = WaitForThreads(deadline);
    stopped = HoldCookieFile(deadline) && ended;
  });
  return stopped;
}

std::optional<HttpReply> FetchHttpReply(const HttpRequest& request) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs(request));
  auto mailbox = std::make_shared<RequestMailbox>();
  const bool started = StartHttpRequest(
      request, [mailbox](std::optional<HttpReply> reply) { mailbox->deliver(std::move(reply)); });
  if (!started) return std::nullopt;
  return mailbox->waitForReply(deadline, request.whileWaiting);
}

std::string RunHttpRequest(const HttpRequest& request, std::string* rawResponseHeaders) {
  if (rawResponseHeaders) rawResponseHeaders->clear();
  std::optional<HttpReply> reply = FetchHttpReply(request);
  if (!reply) return {};
  if (rawResponseHeaders) *rawResponseHeaders = std::move(reply->rawHeaders);
  return std::move(reply->body);
}

}  // namespace varnomel::net
