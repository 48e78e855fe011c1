#include "core/config/saveresult.h"

#include "core/platform/files.h"

namespace varnomel {

ConfigFault ToConfigFault(platform::Fault fault) {
  switch (fault) {
    case platform::Fault::kNone:
      return ConfigFault::kNone;
    case platform::Fault::kReadAccess:
      return ConfigFault::kReadAccess;
    case platform::Fault::kFileAccess:
      return ConfigFault::kFileAccess;
    case platform::Fault::kFolderAccess:
      return ConfigFault::kFolderAccess;
    case platform::Fault::kDiskFull:
      return ConfigFault::kDiskFull;
    case platform::Fault::kTooLarge:
      return ConfigFault::kTooLarge;
    case platform::Fault::kNotRegularFile:
      return ConfigFault::kNotRegularFile;
    case platform::Fault::kDanglingLink:
      return ConfigFault::kDanglingLink;
    case platform::Fault::kOther:
      break;
  }
  return ConfigFault::kOther;
}

}  // namespace varnomel
