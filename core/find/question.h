#pragma once
// Questions typed into the find box: a quantity and the unit or category it is wanted in
// (5尺3寸 厘米, 100美元 = ? 人民币, 98.6°F to 摄氏, 1亩 等于多少平方米), or a quantity alone
// (5尺3寸), which is answered in the units people most often want it in. The quantity is read by
// the quantity reader, so that it reads as it would in a field.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/text/quantity.h"

namespace varnomel {

class ConfigSnapshot;

// What an answer row says. One kind today; another (such as a sum written out in words) is read
// in QuestionReader::read before the conversions, written by messages::AnswerText and chosen in
// the find box like them, standing beside them in the same list.
enum class AnswerKind : std::uint8_t {
  kConversion,  // `value` of `unitIndex` is the quantity
};

struct Answer {
  AnswerKind kind = AnswerKind::kConversion;
  int category = 0;
  int sourceUnit = 0;  // the first unit the quantity names: the field it is typed into
  int unitIndex = 0;   // the unit of the answer
  double value = 0;    // in that unit
};

enum class QuestionState {
  kNone,        // no question: no number first, or the whole text one unit's name (两, 1/s)
  kIncomplete,  // the beginning of one: typing on can make it a question (5, 5尺3寸 厘, 5 ft t)
  kAnswered,    // `answers`
  kRefused,     // it cannot be read: `refusal`, read in `category`
};

struct Question {
  QuestionState state = QuestionState::kNone;
  std::string quantity;         // the quantity as typed, without the blanks around it
  std::vector<Answer> answers;  // kAnswered: at most kMaxAnswers
  QuantityRefusal refusal;      // kRefused, with positions in characters of the query
  int category = 0;             // kRefused: the category it was read in; 0 when too long
};

class QuestionReader {
 public:
  // Rows for a quantity alone: spread over its categories when it reads in several (3分).
  static constexpr std::size_t kMaxAnswers = 10;

  // Reads with the words of `lexicon`, which holds the units of every category (the currencies'
  // too, when there are rates) and outlives the reader.
  explicit QuestionReader(const UnitLexicon& lexicon) : lexicon_(&lexicon) {}

  // A caption names its category as the target of a question (5'11" 长度).
  void setCaption(int category, std::string_view caption);
  // Every category's caption as the file names it.
  void takeCaptions(const ConfigSnapshot& config);

  const UnitLexicon& lexicon() const { return *lexicon_; }

  Question read(std::string_view query) const;

 private:
  struct Text;
  struct Target;
  struct Faults;
  // The tail from `pos` on as the target of a question: a separator (=, 转, to …), then a whole
  // unit word or caption. False when it is none.
  bool readTarget(const Text& text, std::size_t pos, Target* target) const;
  // Whether typing on after the tail from `pos` could make it a target in one of `categories`.
  bool beginsTarget(const Text& text, std::size_t pos, const std::vector<int>& categories) const;
  // The same for any category: the cheap test before the quantity is read.
  bool mayBeginTarget(const Text& text, std::size_t pos) const;
  // Every category that a word of the text's first `length` characters names a unit of, the
  // categories of its first word first.
  std::vector<int> wordCategories(const Text& text, std::size_t length) const;
  // The categories in which the text's first `length` characters read as a quantity with units;
  // the faults of the others noted in `faults` (when not null).
  std::vector<int> readable(const Text& text, std::size_t length, Faults* faults) const;
  // Whether the first unit word of the text is written in `category` as typed, letter case kept.
  bool firstWordWrittenIn(const Text& text, std::size_t length, int category) const;
  // The quantity of the first `split` characters in the target's units: true when it answers.
  bool answerTarget(const Text& text, std::size_t split, const Target& target, Question* question,
                    Faults* faults) const;
  void answerAlone(const Text& text, std::size_t length, const std::vector<int>& categories,
                   Question* question) const;
  std::vector<int> unitsToAnswerIn(const Category& category) const;

  const UnitLexicon* lexicon_;
  std::array<std::u32string, kCategoryCount> captions_;  // folded for reading
};

}  // namespace varnomel
