#pragma once
// Information message boxes and questions. Tests install handlers so that no modal box blocks
// them and every box shown can be checked. When a box closes, the keyboard focus goes back to the
// control that had it.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace varnomel {

// Shows an information box and returns after it is dismissed.
void ShowInformation(QWidget* parent, const QString& text, const QString& title = {});

// Asks a question with one button per choice, the first the default; Esc or closing the box
// answers the last. Returns the index of the choice.
int AskChoice(QWidget* parent, const QString& text, const QString& title,
              const QStringList& choices);

using MessageBoxHandler = std::function<void(const QString& text, const QString& title)>;
// A non-empty handler replaces the box; an empty one restores it.
void SetMessageBoxHandler(MessageBoxHandler handler);

using ChoiceHandler =
    std::function<int(const QString& text, const QString& title, const QStringList& choices)>;
// A non-empty handler replaces the question box and gives its answer; an empty one restores it.
void SetChoiceHandler(ChoiceHandler handler);

}  // namespace varnomel
