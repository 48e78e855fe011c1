#include "messages/translate.h"

#include <atomic>
#include <vector>

namespace varnomel::messages {

namespace {
std::atomic<Translator> g_translator{nullptr};
}

void SetTranslator(Translator translator) { g_translator.store(translator); }

std::string Tr(const char* context, const char* source) {
  const Translator translator = g_translator.load();
  return translator ? translator(context, source) : std::string(source);
}

std::string Arg(std::string_view text, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < values.size()) {
        out += values[n];
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace varnomel::messages
