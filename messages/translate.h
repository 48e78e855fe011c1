#pragma once
// The program's sentences are written in Chinese and marked where they stand, so that Qt's
// lupdate finds them for the translation files; what language they show in is the translator's.
#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace varnomel::messages {

// Gives the text to show for a marked source text of a context; null: the source text itself.
using Translator = std::string (*)(const char* context, const char* source);
void SetTranslator(Translator translator);

// The source text in the language shown.
std::string Tr(const char* context, const char* source);

// The text with %1, %2, ... replaced by the arguments in turn.
std::string Arg(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace varnomel::messages
