#include "runtime/messagebox.h"

#include <QAbstractButton>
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
  // Qt's own caption is English unless a translation is installed; the rest of the box is Chinese.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

}  // namespace varnomel
