#include "net/platform/sockets.h"

namespace varnomel::platform {

curl_socket_t OpenSocket(int family, int type, int protocol) {
#ifdef SOCK_CLOEXEC
  type |= SOCK_CLOEXEC;  // as libcurl's own: no program started meanwhile inherits it
#endif
  return ::socket(family, type, protocol);
}

}  // namespace varnomel::platform
