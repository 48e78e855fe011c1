#pragma once
// The texts that tell the user why a save did not happen or what it changed. Every window that
// saves to config.dat takes its messages from here.
#include <QString>
#include <string>

#include "core/catalogue.h"

namespace varnomel::ui {

// A save that the file refused; `what` names what was being saved ("设置", "数据").
QString SaveFailureText(const QString& what);

// Why 应用 refuses the unit rows, naming the row by its 序号 (start + row).
QString RowRefusalText(const UnitRowCheck& check, int start);

// config.dat was switched from GBK to UTF-8 so that `character` could be stored.
QString Utf8SwitchText(const std::string& character);

}  // namespace varnomel::ui
