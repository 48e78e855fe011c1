#pragma once
// Finding a unit of any category by what a user types: a part of its name, its pinyin whole or
// by initials, a symbol or English name of a shipped unit, a currency's code, or the ASCII part
// of its name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace varnomel {

class ConfigSnapshot;

// How a unit matched a query, best first.
enum class FindRank {
  kExact,      // the whole name or a bracketed part of it, a symbol or English name, an ASCII part
               // of the name, or the full pinyin of one of these
  kPrefix,     // the start of one of them, or of its pinyin spelled out
  kInitials,   // the pinyin from its start with syllables given by their first letters ("yc")
  kSubstring,  // inside one of them or inside its pinyin
};

struct FindMatch {
  int category = 0;
  int unitIndex = 0;      // the global unit index
  std::string_view name;  // the unit's name, valid until the index is changed or destroyed
  FindRank rank = FindRank::kSubstring;
};

// Over the units of all 32 categories. Building it reads nothing from disk and takes a few
// milliseconds for a full catalogue (one category: a few dozen microseconds), so a caller builds
// it again, or sets one category's units anew, whenever units are added or renamed.
class FindIndex {
 public:
  FindIndex() = default;
  // Every category of the file: its caption and its units as the main window loads them.
  explicit FindIndex(const ConfigSnapshot& config);

  // The units of `category.number`, replacing what the index held for it.
  void setUnits(const Category& category);
  void setCaption(int category, std::string caption);
  // Empty for a number that is no category.
  const std::string& caption(int category) const;

  // The matching units, best rank first; within a rank in category order, then in key order.
  // Case, full-width forms, blanks and pinyin tone marks in the query do not matter. A query with
  // nothing left to match after that matches nothing. At most `limit` matches.
  std::vector<FindMatch> find(std::string_view query,
                              std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

 private:
  // One character of a name part as pinyin sees it.
  struct Token {
    std::uint32_t firstSpelling;  // into Entry::spellings
    std::uint8_t spellingCount;
    std::uint8_t kind;  // a Han character, a literal character, or punctuation that may be left out
  };
  struct Spelling {
    std::uint32_t offset;  // into Entry::spellText
    std::uint32_t length;
  };
  struct Part {  // a run of tokens: the name outside brackets, or the text inside a pair of them
    std::uint32_t begin, end;
  };
  struct Entry {
    int unitIndex = 0;
    std::string name;
    std::vector<std::string> texts;  // folded: the name, its parts, its ASCII parts, its symbols
    std::string spellText;
    std::vector<Spelling> spellings;
    std::vector<Token> tokens;
    std::vector<Part> parts;
  };

  static Entry MakeEntry(int category, const Unit& unit);
  static bool MatchText(const Entry& entry, std::string_view query, FindRank* rank);
  static bool MatchPinyin(const Entry& entry, std::string_view query, FindRank* rank);
  struct PinyinMatch;
  static void StepOverToken(const Entry& entry, const Token& token, std::string_view query,
                            bool anchored, bool completes, std::uint64_t* whole,
                            std::uint64_t* shortened, PinyinMatch* match);
  static std::string_view SpellingOf(const Entry& entry, const Token& token, std::uint32_t k);

  std::array<std::vector<Entry>, kCategoryCount> units_;
  std::array<std::string, kCategoryCount> captions_;
};

// The form in which a query and the texts it is matched against are compared: ASCII letters in
// lower case, full-width forms as their ASCII characters, pinyin vowels without tone marks (ü as
// v, as pinyin keyboards type it), µ as μ, blanks left out.
std::string FoldForFind(std::string_view text);

}  // namespace varnomel
