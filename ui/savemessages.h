#pragma once
// The texts that tell the user why a save did not happen or what it changed. Every window that
// saves to config.dat takes its messages from here.
#include <QString>

#include "core/catalogue/catalogue.h"
#include "core/config/saveresult.h"

namespace varnomel::ui {

// A save that did not happen and why; `what` names what was being saved ("设置", "数据").
QString SaveFailureMessage(const QString& what, const SaveResult& saved);

// Why 应用 refuses the unit rows, naming the row by its 序号 (start + row).
QString RowRefusalText(const UnitRowCheck& check, int start);

}  // namespace varnomel::ui
