#pragma once
// What the four secondary windows share: the two kinds of panel their forms place (promoted
// widgets), the start they all make once the form has built their controls, and the small pieces
// their handlers use.
#include <QFrame>
#include <QString>
#include <QWidget>

class QLabel;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

// A drawing board: the plain light grey panel that the window's controls stand on.
class Board : public QWidget {
 public:
  explicit Board(QWidget* parent = nullptr);
};

// A thin grey rectangle around a group of controls.
class ShapeFrame : public QFrame {
 public:
  explicit ShapeFrame(QWidget* parent = nullptr);
};

// In this order: destroyed when closed; its size fixed at the form's; the program's font; its
// place at (50, 50); the rounded outline; the skin; moved by a press on its background; the close
// button at `closeLeft`; and the title label named `title` white and bold on a skin (plain
// without one, where the system's title bar and a light background remain). Returns the skin
// style read.
int SetUpSecondaryWindow(QWidget* window, const ConfigFile& config, int closeLeft,
                         const char* title);

// When the window is shown it becomes the active window, also where no window manager activates
// windows, and `first` takes the keyboard focus.
void FocusOnOpen(QWidget* window, QWidget* first);

// Esc closes the window (a dialog closes on Esc by itself).
void CloseOnEscape(QWidget* window);

// The control of the window's form named `name`; nullptr when there is none of that kind.
template <typename Control>
Control* FindControl(const QWidget* window, const char* name) {
  return window->findChild<Control*>(QString::fromUtf8(name));
}

// Makes a label of several lines tall enough for them in the font at hand, keeping its top.
void FitLines(QLabel* label, int lines);

}  // namespace varnomel::ui
