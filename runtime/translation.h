#pragma once
// The program's sentences of messages/ in the language of the windows: through Qt's translators.

namespace varnomel {

// From now on messages::Tr asks QCoreApplication::translate.
void UseQtTranslationForMessages();

}  // namespace varnomel
