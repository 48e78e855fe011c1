// varnomel-cli find: the answers to a question (5尺3寸 厘米), then the units a query finds by name,
// pinyin, symbol or alias, best first, as the main window's find box lists them.
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "core/catalogue/categorysource.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/find/find.h"
#include "core/find/question.h"
#include "core/money/rates.h"
#include "messages/findtext.h"
#include "messages/quantitytext.h"

namespace varnomel::cli {

int RunFind(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config"}, &o); !error.empty()) return BadUse(error);
  if (o.positional.empty()) return BadUse("find needs a QUERY (see varnomel-cli --help)");
  // Blanks do not matter to a query, so "find ying chi" is the query "ying chi".
  std::string query;
  for (const std::string& word : o.positional) query += (query.empty() ? "" : " ") + word;
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const CategorySource source(LoadConfig(config));
  const int currencies = source.currencies();
  const ReferenceRates rates = currencies != 0
                                   ? LoadCachedRates(RatesCachePath(config.path()), TodayDate())
                                   : ReferenceRates();
  FindIndex index(source.file());
  // The currencies as the window lists them: those of the cached rates, or without any the
  // currencies of the daily rates.
  if (currencies != 0) index.setUnits(source.load(currencies, rates));
  // The words of every category for the questions; the currencies' without rates too, so that a
  // question in them says that there are no rates rather than that it knows no such word.
  UnitLexicon lexicon;
  for (int n = 1; n <= kCategoryCount; ++n) lexicon.setUnits(source.load(n, rates));
  QuestionReader questions(lexicon);
  questions.takeCaptions(source.file());

  // The answer rows first, in the form of the matches: category, unit index, text.
  const Question question = questions.read(query);
  const NumberFormat format = ReadGeneralSettings(source.file()).numberFormat();
  for (const Answer& answer : question.answers) {
    const std::string text = messages::AnswerText(question, answer, lexicon, format, rates.date);
    std::printf("%d\t%d\t%s\n", answer.category, answer.unitIndex, text.c_str());
  }
  if (question.state == QuestionState::kRefused) {
    const std::string why = messages::QuantityRefusalText(question.refusal, question.category,
                                                          [&](int n) { return index.caption(n); });
    std::fprintf(stderr, "varnomel-cli: %s\n", why.c_str());
  }
  for (const FindMatch& m : index.find(query))
    std::printf("%d\t%d\t%.*s\n", m.category, m.unitIndex, static_cast<int>(m.name.size()),
                m.name.data());
  return 0;
}

}  // namespace varnomel::cli
