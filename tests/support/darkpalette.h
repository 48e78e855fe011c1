#pragma once
// The colours a dark desktop theme gives the application: light text on dark grey.
#include <QColor>
#include <QPalette>

namespace varnomel::ui::testing {

inline QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    dark.setColor(role, QColor(235, 235, 235));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Highlight, QColor(200, 120, 0));
  return dark;
}

}  // namespace varnomel::ui::testing
