#include "core/find/question.h"

#include <algorithm>

#include "core/catalogue/unitaliases.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

// The words that join a quantity to what it is wanted in, folded. "=" may be followed by "?".
constexpr std::u32string_view kSeparators[] = {U"=",    U"转",     U"换成", U"换算成", U"等于多少",
                                               U"等于", U"是多少", U"to",   U"in"};

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// A character that begins a number as the quantity reader reads one.
bool BeginsNumber(char32_t c) {
  static constexpr std::u32string_view kNumerals =
      U"零〇一二三四五六七八九十两兩半壹贰貳叁參肆伍陆陸柒捌玖拾½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞";
  return IsAsciiDigit(c) || kNumerals.find(c) != std::u32string_view::npos;
}

// The same, or a multiplier that a number may begin with: 千 of 千米 read as 1000.
bool BeginsNumeral(char32_t c) {
  return BeginsNumber(c) ||
         std::u32string_view(U"百佰千仟万萬亿億").find(c) != std::u32string_view::npos;
}

}  // namespace

// The query as the reader walks it: folded code points, and where each begins in the bytes.
struct QuestionReader::Text {
  std::string_view query;
  std::u32string folded;
  std::u32string typed;              // letter case kept, full-width forms as ASCII
  std::vector<std::size_t> offsets;  // offsets[i]: the byte of code point i; one more at the end
  std::size_t begin = 0, end = 0;    // the question without blanks (and a last "?") around it

  explicit Text(std::string_view q) : query(q) {
    std::size_t pos = 0;
    while (pos < q.size()) {
      offsets.push_back(pos);
      char32_t c = NextCodePoint(q, &pos);
      folded.push_back(FoldNameChar(c));
      if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
      typed.push_back(c);
    }
    offsets.push_back(q.size());
    end = folded.size();
    while (end > 0 && (folded[end - 1] == ' ' || folded[end - 1] == '?')) --end;
    while (begin < end && folded[begin] == ' ') ++begin;
  }
  std::u32string_view view() const { return std::u32string_view(folded).substr(0, end); }
  std::size_t skipBlanks(std::size_t pos) const {
    while (pos < end && folded[pos] == ' ') ++pos;
    return pos;
  }
  // The first `length` characters, for the quantity reader: positions stay those of the query.
  std::string_view head(std::size_t length) const { return query.substr(0, offsets[length]); }
  // The same without the blanks around it: the quantity as typed.
  std::string trimmedHead(std::size_t length) const {
    std::size_t last = length;
    while (last > begin && folded[last - 1] == ' ') --last;
    return std::string(query.substr(offsets[begin], offsets[last] - offsets[begin]));
  }
  // The length of the separator at `pos`, 0 for none; "=" with a "?" after it counts as one.
  std::size_t separatorAt(std::size_t pos) const {
    std::size_t best = 0;
    for (const std::u32string_view s : kSeparators) {
      if (s.size() <= best || view().substr(pos, s.size()) != s) continue;
      // An English word only as a word of its own: not the "in" of "inch".
      if (IsAsciiLetter(s.front()) &&
          ((pos > 0 && IsAsciiLetter(folded[pos - 1])) ||
           (pos + s.size() < end && IsAsciiLetter(folded[pos + s.size()]))))
        continue;
      best = s.size();
    }
    if (best == 1 && folded[pos] == '=') {
      const std::size_t after = skipBlanks(pos + 1);
      if (after < folded.size() && folded[after] == '?') best = after + 1 - pos;
    }
    return best;
  }
  // Whether the question begins with a number, after its signs: 5, -40, .5, 三, 半.
  bool beginsWithNumber() const {
    std::size_t first = begin;
    while (first < end && (folded[first] == '-' || folded[first] == '+' || folded[first] == U'负' ||
                           folded[first] == ' '))
      ++first;
    if (first >= end) return false;
    return BeginsNumber(folded[first]) ||
           (folded[first] == '.' && first + 1 < end && IsAsciiDigit(folded[first + 1]));
  }
  // Whether the text from `pos` to its end is the beginning of a separator, not all of one.
  bool beginsSeparator(std::size_t pos) const {
    const std::u32string_view rest = view().substr(pos);
    for (const std::u32string_view s : kSeparators)
      if (s.size() > rest.size() && s.substr(0, rest.size()) == rest) return true;
    return false;
  }
};

// What the tail of a query asks the quantity in.
struct QuestionReader::Target {
  bool separatorOnly = false;              // a separator and nothing after it: 5尺3寸 =
  std::vector<std::pair<int, int>> units;  // (category, unit) that the word names
  int category = 0;                        // a caption: the category's own answer units
};

void QuestionReader::takeCaptions(const ConfigSnapshot& config) {
  for (int n = 1; n <= kCategoryCount; ++n) setCaption(n, ReadCategoryCaption(config, n));
}

void QuestionReader::setCaption(int category, std::string_view caption) {
  if (category < 1 || category > kCategoryCount) return;
  std::u32string folded = FoldForReading(caption);
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  folded.erase(0, std::min(folded.size(), folded.find_first_not_of(U' ')));
  captions_[category - 1] = std::move(folded);
}

bool QuestionReader::readTarget(const Text& text, std::size_t pos, Target* target) const {
  const std::u32string_view all = text.view();
  std::size_t k = text.skipBlanks(pos);
  if (k >= text.end) return false;
  const auto wholeWord = [&](std::size_t at) {
    const UnitLexicon::Match match = lexicon_->longest(all, at);
    if (match.length == 0 || at + match.length != text.end) return false;
    const std::u32string_view typed = std::u32string_view(text.typed).substr(at, match.length);
    // One unit a category: as unitHere prefers them, the one of the word's letter case first.
    std::vector<const UnitLexicon::Meaning*> best;
    for (const UnitLexicon::Meaning& m : match.meanings) {
      if (m.amount != 1) continue;  // 角 is no unit to answer in
      auto same = std::find_if(best.begin(), best.end(), [&](const UnitLexicon::Meaning* b) {
        return b->category == m.category;
      });
      if (same == best.end()) {
        best.push_back(&m);
        continue;
      }
      const bool exact = m.written == typed, bestExact = (*same)->written == typed;
      if (exact != bestExact ? exact
                             : (m.kind != (*same)->kind ? m.kind < (*same)->kind
                                                        : m.unitIndex < (*same)->unitIndex))
        *same = &m;
    }
    for (const UnitLexicon::Meaning* m : best)
      target->units.emplace_back(m->category, m->unitIndex);
    std::sort(target->units.begin(), target->units.end());
    return !target->units.empty();
  };
  const auto caption = [&](std::size_t at) {
    const std::u32string_view rest = all.substr(at);
    for (int n = 1; n <= kCategoryCount; ++n) {
      if (!captions_[n - 1].empty() && captions_[n - 1] == rest) {
        target->category = n;
        return true;
      }
    }
    return false;
  };
  // The tail as a whole first: "in" alone is the inch.
  if (wholeWord(k) || caption(k)) return true;
  const std::size_t separator = text.separatorAt(k);
  if (separator == 0) return false;
  k = text.skipBlanks(k + separator);
  if (k >= text.end) {
    target->separatorOnly = true;
    return true;
  }
  return wholeWord(k) || caption(k);
}

bool QuestionReader::beginsTarget(const Text& text, std::size_t pos,
                                  const std::vector<int>& categories) const {
  std::size_t k = text.skipBlanks(pos);
  if (k >= text.end) return false;
  if (text.beginsSeparator(k)) return true;
  if (const std::size_t separator = text.separatorAt(k); separator > 0) {
    k = text.skipBlanks(k + separator);
    if (k >= text.end) return false;
  }
  const std::u32string_view rest = text.view().substr(k);
  for (const int n : categories) {
    if (lexicon_->beginsWordOf(n, text.view(), k)) return true;
    const std::u32string& caption = captions_[n - 1];
    if (caption.size() > rest.size() && caption.compare(0, rest.size(), rest) == 0) return true;
  }
  return false;
}

bool QuestionReader::mayBeginTarget(const Text& text, std::size_t pos) const {
  const std::size_t k = text.skipBlanks(pos);
  if (k >= text.end) return false;
  if (text.beginsSeparator(k) || text.separatorAt(k) > 0 || lexicon_->beginsWord(text.view(), k))
    return true;
  const std::u32string_view rest = text.view().substr(k);
  for (const std::u32string& caption : captions_)
    if (caption.size() > rest.size() && caption.compare(0, rest.size(), rest) == 0) return true;
  return false;
}

std::vector<int> QuestionReader::wordCategories(const Text& text, std::size_t length) const {
  const std::u32string_view part = text.view().substr(0, length);
  std::vector<int> found;
  for (std::size_t pos = text.begin; pos < part.size(); ++pos) {
    for (const UnitLexicon::Meaning& m : lexicon_->longest(part, pos).meanings)
      if (std::find(found.begin(), found.end(), m.category) == found.end())
        found.push_back(m.category);
  }
  return found;
}

std::vector<int> QuestionReader::unitsToAnswerIn(const Category& category) const {
  std::vector<int> units;
  for (const AnswerUnit& answer : ShippedAnswerUnits(category.number))
    for (const Unit& unit : category.units)
      if (unit.name == answer.name) units.push_back(unit.index);
  // A category of the user's own, or one whose units were all renamed: its first units.
  constexpr std::size_t kFirstUnits = 5;
  if (units.empty())
    for (std::size_t i = 0; i < category.units.size() && i < kFirstUnits; ++i)
      units.push_back(category.units[i].index);
  return units;
}

void QuestionReader::answerAlone(const Text& text, std::size_t length,
                                 const std::vector<int>& categories, Question* question) const {
  if (categories.empty()) return;
  const std::size_t quota = std::max<std::size_t>(1, kMaxAnswers / categories.size());
  for (const int n : categories) {
    const Category& category = *lexicon_->category(n);
    std::size_t rows = 0;
    for (const int unit : unitsToAnswerIn(category)) {
      if (rows == quota || question->answers.size() == kMaxAnswers) break;
      const QuantityReading r = ReadQuantity(text.head(length), category, unit, *lexicon_);
      if (r.state != QuantityState::kRead) continue;
      question->answers.push_back({AnswerKind::kConversion, n, r.sourceUnit, unit, r.value});
      ++rows;
    }
  }
  if (question->answers.empty()) return;
  question->state = QuestionState::kAnswered;
  question->quantity = text.trimmedHead(length);
}

// What the readings on the way said, for a question that gives no answer.
struct QuestionReader::Faults {
  bool incomplete = false;
  QuantityRefusal refusal;
  int category = 0;  // of the first refusal; 0 for none

  void note(const QuantityReading& r, int n) {
    if (r.state == QuantityState::kRefused) {
      if (category == 0) {
        refusal = r.refusal;
        category = n;
      }
    } else {
      incomplete = true;  // still being typed, or a number without a unit so far
    }
  }
};

std::vector<int> QuestionReader::readable(const Text& text, std::size_t length,
                                          Faults* faults) const {
  std::vector<int> categories = wordCategories(text, length);
  if (categories.empty() && faults) {
    // No unit word: a number so far, or a word that names nothing.
    for (int n = 1; n <= kCategoryCount && categories.empty(); ++n)
      if (const Category* c = lexicon_->category(n); c && !c->units.empty())
        categories.push_back(n);
  }
  std::vector<int> found, exactCase;
  for (const int n : categories) {
    const Category* category = lexicon_->category(n);
    if (!category || category->units.empty()) continue;
    const QuantityReading r =
        ReadQuantity(text.head(length), *category, category->units.front().index, *lexicon_);
    if (r.state == QuantityState::kRead && r.sourceUnit != 0) {
      found.push_back(n);
      if (firstWordWrittenIn(text, length, n)) exactCase.push_back(n);
    } else if (faults) {
      faults->note(r, n);
    }
  }
  // 36.6 C is a temperature, not 36.6 times the speed of light (c).
  return exactCase.empty() ? found : exactCase;
}

bool QuestionReader::firstWordWrittenIn(const Text& text, std::size_t length, int category) const {
  const std::u32string_view part = text.view().substr(0, length);
  for (std::size_t pos = text.begin; pos < part.size(); ++pos) {
    const UnitLexicon::Match match = lexicon_->longest(part, pos);
    if (match.length == 0) continue;
    const std::u32string_view typed = std::u32string_view(text.typed).substr(pos, match.length);
    for (const UnitLexicon::Meaning& m : match.meanings)
      if (m.category == category && m.written == typed) return true;
    return false;
  }
  return false;
}

bool QuestionReader::answerTarget(const Text& text, std::size_t split, const Target& target,
                                  Question* question, Faults* faults) const {
  if (target.separatorOnly) {
    answerAlone(text, split, readable(text, split, nullptr), question);
  } else if (target.category != 0) {
    const std::vector<int> own = readable(text, split, nullptr);
    if (std::find(own.begin(), own.end(), target.category) != own.end())
      answerAlone(text, split, {target.category}, question);
  } else {
    for (const auto& [n, unit] : target.units) {
      const QuantityReading r =
          ReadQuantity(text.head(split), *lexicon_->category(n), unit, *lexicon_);
      if (r.state == QuantityState::kRead && r.sourceUnit != 0)
        question->answers.push_back({AnswerKind::kConversion, n, r.sourceUnit, unit, r.value});
      else if (faults && r.state == QuantityState::kRefused)
        faults->note(r, n);
    }
    if (!question->answers.empty()) {
      question->state = QuestionState::kAnswered;
      question->quantity = text.trimmedHead(split);
    }
  }
  return question->state == QuestionState::kAnswered;
}

Question QuestionReader::read(std::string_view query) const {
  Question question;
  const Text text(query);
  if (!text.beginsWithNumber()) return question;
  // Longer than any quantity: said at once, without reading it in every category and place.
  if (text.end > static_cast<std::size_t>(kQuantityTextLimit)) {
    question.state = QuestionState::kRefused;
    question.refusal.fault = QuantityFault::kTooLong;
    question.refusal.position = kQuantityTextLimit;
    return question;
  }
  // A unit's whole name that begins like a number (两, 1/s) is looked for, not asked about.
  if (lexicon_->longest(text.view(), text.begin).length == text.end - text.begin) return question;

  // A split after a blank gives what the split before the blank gave.
  const auto splits = [&](auto&& visit) {
    for (std::size_t split = text.begin + 1; split < text.end; ++split)
      if (text.folded[split - 1] != ' ' && visit(split)) return true;
    return false;
  };
  // A target that begins with a numeral (千瓦, 两): the whole text would take that for a number,
  // 1.5匹 千瓦 for 1.5 匹 and 1000 瓦.
  if (splits([&](std::size_t split) {
        Target target;
        const std::size_t k = text.skipBlanks(split);
        return BeginsNumeral(text.folded[k]) && readTarget(text, split, &target) &&
               !target.separatorOnly && answerTarget(text, split, target, &question, nullptr);
      }))
    return question;

  // The whole text a quantity alone.
  Faults whole;
  if (const std::vector<int> own = readable(text, text.end, &whole); !own.empty()) {
    answerAlone(text, text.end, own, &question);
    return question;
  }

  // A quantity, then what it is wanted in: the first place from which the rest names a target.
  Faults split;
  if (splits([&](std::size_t at) {
        Target target;
        if (readTarget(text, at, &target) && answerTarget(text, at, target, &question, &split))
          return true;
        // A target still being typed after a quantity that reads: 5 ft t(o cm), 100美元 人(民币).
        if (!split.incomplete && mayBeginTarget(text, at)) {
          const std::vector<int> own = readable(text, at, nullptr);
          split.incomplete = !own.empty() && beginsTarget(text, at, own);
        }
        return false;
      }))
    return question;

  const Faults& faults = split.category != 0 ? split : whole;
  if (whole.incomplete || split.incomplete || faults.category == 0) {
    question.state = QuestionState::kIncomplete;
  } else {
    question.state = QuestionState::kRefused;
    question.refusal = faults.refusal;
    question.category = faults.category;
  }
  return question;
}

}  // namespace varnomel
