#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "core/platform/standardinput.h"

namespace varnomel::platform {

long ReadStandardInput(char* buffer, std::size_t size) {
  return _read(0, buffer, static_cast<unsigned>(size));
}

bool StandardInputIsRegularFile() {
  _setmode(0, _O_BINARY);
  struct _stat64 st;
  return _fstat64(0, &st) == 0 && (st.st_mode & _S_IFREG) != 0;
}

}  // namespace varnomel::platform
