#pragma once
// What the windows ask of the desktop system: who owns it, and a window's system menu.
// desktop_posix.cpp and desktop_win32.cpp implement it.
#include <QString>

class QWidget;

namespace varnomel::platform {

// The name shown after "Licensed to:" for an account record: its full name (its GECOS text up
// to the first ","), else the login name.
inline QString OwnerName(const QString& gecos, const QString& login) {
  const QString fullName = gecos.section(QLatin1Char(','), 0, 0).trimmed();
  return fullName.isEmpty() ? login : fullName;
}

// The registered owner of this system: on Windows the registered owner or the user name, else
// the user's account (OwnerName). Empty when nothing is known.
QString RegisteredOwner();

// Gives a shown top-level window a system menu where the system knows one (Windows).
void AddSystemMenuStyle(QWidget* window);

}  // namespace varnomel::platform
