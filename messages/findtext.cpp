#include "messages/findtext.h"

#include "messages/translate.h"

namespace varnomel::messages {

namespace {
constexpr const char* kContext = "Find";
std::string T(const char* source) { return Tr(kContext, source); }
}  // namespace

std::string AnswerText(const Question& question, const Answer& answer, const UnitLexicon& lexicon,
                       const NumberFormat& format, std::string_view ratesDate,
                       const UnitNameOf& unitName) {
  switch (answer.kind) {  // each kind of answer is written here: a new one is asked for
    case AnswerKind::kConversion:
      break;
  }
  const Category* category = lexicon.category(answer.category);
  const Unit* unit = category ? category->unit(answer.unitIndex) : nullptr;
  const std::string name =
      !unit ? std::string() : unitName ? unitName(answer.category, *unit) : unit->name;
  const std::string text = Arg(T(QT_TRANSLATE_NOOP("Find", "%1 = %2 %3")),
                               {question.quantity,
                                unit ? ShownText(*category, *unit, answer.value, format)
                                     : Format(answer.value, format),
                                name});
  if (!category || category->origin != UnitOrigin::kRates || ratesDate.empty()) return text;
  return Arg(T(QT_TRANSLATE_NOOP("Find", "%1 · %2")), {text, ratesDate});
}

std::string AliasNote(std::string_view alias, std::string_view unit) {
  if (alias == "匹" && unit == "马力(米制)")
    return T(QT_TRANSLATE_NOOP("Find",
                               "空调说的“匹”是米制马力（735.5 瓦），量的是压缩机的输入功率，"
                               "不是制冷量：1 匹空调的制冷量约为 2500 瓦"));
  return {};
}

}  // namespace varnomel::messages
