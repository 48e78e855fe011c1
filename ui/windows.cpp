#include "ui/windows.h"

namespace varnomel::ui {

// The secondary windows are not built yet: their menu items open nothing.
void OpenOptionsDialog(MainWindow&) {}
void OpenUnitManager(MainWindow&) {}
void OpenCalculator(MainWindow&) {}
void OpenAbout(MainWindow&) {}

}  // namespace varnomel::ui
