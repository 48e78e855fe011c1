// varnomel-cli where: which config.dat the program and this tool use, and why. Tells only: it
// makes no file.
#include <cstdio>

#include "cli/options.h"
#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/platform/files.h"

namespace varnomel::cli {

int RunWhere(const Args& args) {
  if (!args.empty()) return BadUse("where takes no arguments, got '" + args[0] + "'");
  const ConfigLocation location = LocateConfig(ProgramDirectory());
  const bool exists = platform::KindOf(location.path) != platform::PathKind::kAbsent;
  std::printf("%s\n", location.path.c_str());
  switch (location.place) {
    case ConfigPlace::kPortable:
      std::printf("portable: the config.dat beside the program\n");
      break;
    case ConfigPlace::kInstalled:
      std::printf("installed: the user's copy of %s%s\n", location.shipped.c_str(),
                  exists ? "" : " (not made yet: the first start makes it)");
      break;
    case ConfigPlace::kNone:
      std::printf(
          "none: no config.dat beside the program and no installed one; the defaults are used "
          "and nothing is created until a save\n");
      break;
  }
  return 0;
}

}  // namespace varnomel::cli
