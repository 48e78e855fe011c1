/*
 * Replaces the clipboard's text through Qt, doing nothing when Qt supplies no clipboard object.
 */
#include "runtime/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnomel {

void SetClipboardText(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace varnomel
