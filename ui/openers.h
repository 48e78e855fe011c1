#pragma once
// Opening the secondary windows from the main window's menus.

namespace varnomel::ui {

class MainWindow;

void OpenOptionsDialog(MainWindow& main);  // modal; each Apply reaches main.takeSettings
void OpenUnitManager(MainWindow& main);    // modal; each save reaches main.rebuildCategory
void OpenCalculator(MainWindow& main);     // modeless, owned by the main window; one at a time
void OpenAbout(MainWindow& main);          // modal
void OpenHistory(MainWindow& main);        // modal; an entry chosen is typed back into main

}  // namespace varnomel::ui
