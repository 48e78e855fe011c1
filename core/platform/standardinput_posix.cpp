#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/standardinput.h"

namespace varnomel::platform {

long ReadStandardInput(char* buffer, std::size_t size) {
  return static_cast<long>(::read(0, buffer, size));
}

bool StandardInputIsRegularFile() {
  struct stat st;
  return ::fstat(0, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace varnomel::platform
