#pragma once
// Pieces shared by the four secondary windows' designs.
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace varnomel::ui {

class TransparentLabel;

// What every secondary window is at creation: destroyed when closed, its design name, caption
// and fixed design size, the program's font, and its place at (50, 50).
void PrepareWindow(QWidget* window, const char* name, const QString& caption, int width,
                   int height);

// A drawing board: a plain light grey (236, 236, 236) panel.
QWidget* MakeBoard(QWidget* parent, const char* name, const QRect& geometry);
// A thin grey rectangle around a group of controls.
QFrame* MakeShapeFrame(QWidget* parent, const char* name, const QRect& geometry);
// A window's title text on the skin's top band: white and bold on a skin, plain without one
// (the window then has the system's title bar and a light background).
TransparentLabel* MakeTitle(QWidget* window, const char* name, const QString& text,
                            const QRect& geometry, int skinStyle);
// Makes a label of several lines tall enough for them in the font at hand, keeping its top.
void FitLines(QLabel* label, int lines);

}  // namespace varnomel::ui
