#include "translations/english.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "messages/translate.h"

namespace varnomel::messages {

std::string_view English(std::string_view context, std::string_view source) {
  const auto key = [](const EnglishText& t) { return std::tie(t.context, t.source); };
  const EnglishText wanted{context, source, {}};
  const EnglishText* end = kEnglishTexts + kEnglishTextCount;
  const EnglishText* at =
      std::lower_bound(kEnglishTexts, end, wanted, [&key](const EnglishText& a, const EnglishText& b) {
        return key(a) < key(b);
      });
  return at != end && key(*at) == key(wanted) ? at->english : source;
}

void UseEnglishMessages() {
  SetTranslator([](const char* context, const char* source) {
    return std::string(English(context, source));
  });
}

}  // namespace varnomel::messages
