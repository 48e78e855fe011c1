#include "net/platform/sockets.h"

namespace varnomel::platform {

curl_socket_t OpenSocket(int family, int type, int protocol) {
  return ::socket(family, type, protocol);
}

}  // namespace varnomel::platform
