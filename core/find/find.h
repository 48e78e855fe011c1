#pragma once
// Finding a unit of any category by what a user types: a part of its name, its pinyin whole or
// by initials, a symbol, English name or alias of a shipped unit (平米, 大卡, dollars), a
// currency's code, or the ASCII part of its name.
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
  kExact,      // the whole name or a bracketed part of it, a symbol, English name or alias, an
               // ASCII part of the name, or the full pinyin of one of these
  kPrefix,     // the start of one of them, or of its pinyin spelled out
  kInitials,   // the pinyin from its start with syllables given by their first letters ("yc")
  kSubstring,  // inside one of them or inside its pinyin
};

struct FindMatch {
  int category = 0;
  int unitIndex = 0;      // the global unit index
  std::string_view name;  // the unit's name, valid until the index is changed or destroyed
  FindRank rank = FindRank::kSubstring;
  std::string_view alias;  // the alias the unit was found by, where that matched better than
                           // its name and symbols did (平米 for 平方米); empty otherwise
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
  // The units this user works with (global indices: the 常用 units, the units of the history):
  // each stands before the other units matched as well as it is (exactly, or not).
  void setPreferred(std::vector<int> unitIndices);

  // The matching units: those matched exactly first, then the user's preferred units, then the
  // units people need more often before those they need less (PopularityRank; unranked units
  // last), then by rank, then in category order and in key order. So 斤 lists 市斤 first and C 摄氏度, before the speed of
  // light. Case, full-width forms, blanks and pinyin tone marks in the query do not matter. A
  // query with nothing left to match after that matches nothing. At most `limit` matches.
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
    int popularity = 0;  // PopularityRank; 0 for none
    std::string name;
    std::vector<std::string> texts;  // folded: the name, its parts, its ASCII parts, its symbols
    std::vector<std::string> aliasTexts;    // folded, one for each of `aliases`
    std::vector<std::string_view> aliases;  // as the shipped table writes them
    std::string spellText;
    std::vector<Spelling> spellings;
    std::vector<Token> tokens;
    std::vector<Part> parts;  // the name's, then one for each alias from `firstAliasPart` on
    std::uint32_t firstAliasPart = 0;
  };

  static Entry MakeEntry(int category, const Unit& unit);
  // Tokens and a part of `folded` for pinyin; brackets end a part.
  static void AddParts(Entry* entry, std::string_view folded, bool splitAtBrackets,
                       std::vector<std::string>* partTexts);
  // The best rank among `texts` and the text that gave it.
  static bool MatchText(const std::vector<std::string>& texts, std::string_view query,
                        FindRank* rank, std::size_t* which);
  // The best rank among the parts [begin, end) and the part that gave it.
  static bool MatchPinyin(const Entry& entry, std::string_view query, std::uint32_t begin,
                          std::uint32_t end, FindRank* rank, std::uint32_t* which);
  // How the entry matches the query, by name and symbols or by alias.
  static bool Match(const Entry& entry, std::string_view query, bool pinyin, FindRank* rank,
                    std::string_view* alias);
  struct PinyinMatch;
  static void StepOverToken(const Entry& entry, const Token& token, std::string_view query,
                            bool anchored, bool completes, std::uint64_t* whole,
                            std::uint64_t* shortened, PinyinMatch* match);
  static std::string_view SpellingOf(const Entry& entry, const Token& token, std::uint32_t k);

  std::array<std::vector<Entry>, kCategoryCount> units_;
  std::array<std::string, kCategoryCount> captions_;
  std::vector<int> preferred_;  // sorted, each once
};

// The form in which a query and the texts it is matched against are compared: ASCII letters in
// lower case, full-width forms as their ASCII characters, pinyin vowels without tone marks (ü as
// v, as pinyin keyboards type it), µ as μ, blanks left out.
std::string FoldForFind(std::string_view text);

}  // namespace varnomel
