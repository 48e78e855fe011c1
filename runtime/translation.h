#pragma once
// The language of the windows: the translators of the program's texts and of Qt's own, and the
// names of the shipped units and categories in that language.
#include <QString>
#include <string>
#include <string_view>

#include "core/config/language.h"

namespace varnomel {

// From now on the windows, messages/ and Qt's own dialogs speak `language`: for English the
// program's translation (built into the program) is installed, for Chinese Qt's own Chinese
// texts (qtbase_zh_CN, a copy beside the program first). Replaces the translators of an earlier
// call; the windows already open keep the texts they have.
void UseLanguage(Language language);
// The language of the last UseLanguage; Chinese before any.
Language ShownLanguage();

// From now on messages::Tr asks QCoreApplication::translate.
void UseQtTranslationForMessages();

// A caption of the product set at configure time (productconfig.h) in the windows' language: the
// shipped defaults are translated, another text shows as it is.
QString ProductText(const char* configured);

// A unit's name as the windows show it: in English the shipped unit's English name, else the name
// as written in config.dat.
QString ShownUnitName(int category, std::string_view name);
// A category's caption as the windows show it: in English a shipped caption's English text, else
// the caption as written; "类别 N" for none.
QString ShownCaption(int category, std::string_view caption);
// The caption as the text of an editor of config.dat's captions: as ShownCaption, but empty for
// none.
QString ShownCaptionText(std::string_view caption);
// What to store for an edited text: the stored caption itself where the text is still what
// ShownCaptionText showed for it, else the text.
std::string StoredCaption(const QString& text, const std::string& stored);

}  // namespace varnomel
