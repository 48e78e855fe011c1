#include "runtime/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace varnomel {

namespace {
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}
ChoiceHandler& Choices() {
  static ChoiceHandler handler;
  return handler;
}

// Runs a box and then gives the focus back to the control that had it. Without a window manager
// nothing else would: the window under the box is not activated again by itself.
void RunBox(QMessageBox& box) {
  const QPointer<QWidget> focused = QApplication::focusWidget();
  box.exec();
  if (!focused) return;
  focused->window()->activateWindow();
  focused->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void ShowInformation(QWidget* parent, const QString& text, const QString& title) {
  if (Handler()) {
    Handler()(text, title);
    return;
  }
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  // The program's own caption, in the program's language whatever Qt's translation says.
  box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("MessageBox", "确定"));
  RunBox(box);
}

int AskChoice(QWidget* parent, const QString& text, const QString& title,
              const QStringList& choices) {
  const int last = static_cast<int>(choices.size()) - 1;
  if (last < 0) return -1;
  if (Choices()) return std::clamp(Choices()(text, title, choices), 0, last);
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QList<QPushButton*> buttons;
  for (int i = 0; i <= last; ++i) {
    const QMessageBox::ButtonRole role = i == 0      ? QMessageBox::AcceptRole
                                         : i == last ? QMessageBox::RejectRole
                                                     : QMessageBox::DestructiveRole;
    buttons << box.addButton(choices[i], role);
  }
  box.setDefaultButton(buttons.front());
  box.setEscapeButton(buttons.back());
  RunBox(box);
  const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
  return chosen < 0 ? last : chosen;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void SetChoiceHandler(ChoiceHandler handler) { Choices() = std::move(handler); }

}  // namespace varnomel
