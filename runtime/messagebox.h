#pragma once
// Information message boxes. Tests install a handler so that no modal box blocks them and every
// box shown can be checked.
#include <QString>
#include <functional>

class QWidget;

namespace varnomel {

// Shows an information box and returns after it is dismissed.
void ShowInformation(QWidget* parent, const QString& text, const QString& title = {});

using MessageBoxHandler = std::function<void(const QString& text, const QString& title)>;
// A non-empty handler replaces the box; an empty one restores it.
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace varnomel
