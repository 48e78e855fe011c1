#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QSettings>
#include <QWidget>
#include <QtGlobal>

#include "runtime/platform/desktop.h"

namespace varnomel::platform {

QString RegisteredOwner() {
  const QSettings version(
      QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
      QSettings::NativeFormat);
  const QString owner = version.value(QStringLiteral("RegisteredOwner")).toString().trimmed();
  return owner.isEmpty() ? qEnvironmentVariable("USERNAME") : owner;
}

void AddSystemMenuStyle(QWidget* window) {
  if (!window) return;
  HWND handle = reinterpret_cast<HWND>(window->winId());
  SetWindowLongA(handle, GWL_STYLE, GetWindowLongA(handle, GWL_STYLE) | WS_SYSMENU);
}

}  // namespace varnomel::platform
