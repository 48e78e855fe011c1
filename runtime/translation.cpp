#include "runtime/translation.h"

#include <QCoreApplication>

#include "messages/translate.h"

namespace varnomel {

void UseQtTranslationForMessages() {
  messages::SetTranslator([](const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
  });
}

}  // namespace varnomel
