#pragma once
// The program's English translation without Qt, for varnomel-cli: the translations of
// varnomel_en.ts as a table built into the program.
#include <string_view>

namespace varnomel::messages {

struct EnglishText {
  std::string_view context;
  std::string_view source;
  std::string_view english;
};
// Sorted by context, then source (their bytes).
extern const EnglishText kEnglishTexts[];
extern const std::size_t kEnglishTextCount;

// The English of a source text; the source text itself where the table has none.
std::string_view English(std::string_view context, std::string_view source);

// From now on messages::Tr gives English.
void UseEnglishMessages();

}  // namespace varnomel::messages
