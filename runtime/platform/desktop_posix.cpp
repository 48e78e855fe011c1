#include <pwd.h>
#include <unistd.h>

#include "runtime/platform/desktop.h"

namespace varnomel::platform {

QString RegisteredOwner() {
  const passwd* account = getpwuid(getuid());
  if (!account) return {};
  return OwnerName(QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : ""),
                   QString::fromLocal8Bit(account->pw_name ? account->pw_name : ""));
}

void AddSystemMenuStyle(QWidget*) {}

}  // namespace varnomel::platform
