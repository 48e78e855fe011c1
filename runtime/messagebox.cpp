#include "runtime/messagebox.h"

#include <QMessageBox>

namespace varnomel {

namespace {
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}
}  // namespace

void ShowInformation(QWidget* parent, const QString& text, const QString& title) {
  if (Handler()) {
    Handler()(text, title);
    return;
  }
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

}  // namespace varnomel
