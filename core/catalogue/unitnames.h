#pragma once
// Every word by which a typed quantity can name a unit: the units' names and the parts of a name
// in brackets (公里 of 千米(公里)), the shipped units' symbols and aliases, a currency's code. The
// quantity reader looks the words of a text up here, in the units of every category, so that it
// can also say which category a word of another category belongs to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace varnomel {

// The form in which typed text and unit names are compared, one code point at a time (so that a
// position in the folded text is a position in the typed one): full-width forms as their ASCII
// characters, the ideographic and other wide blanks as a space, 。 as ".", the minus signs as
// "-", × and ÷ as "*" and "/", µ as μ, ASCII letters in lower case.
char32_t FoldNameChar(char32_t c);

class UnitLexicon {
 public:
  // How a word names its unit, in the order in which the words of one category are preferred.
  enum class Kind : std::uint8_t { kName, kPart, kAlias, kSymbol };

  struct Meaning {
    int category = 0;
    int unitIndex = 0;
    double amount = 1;  // of the unit that one of the word is: 0.1 for 角 of 人民币
    Kind kind = Kind::kName;
    std::u32string written;  // the word as written, letter case kept
  };

  struct Match {
    std::size_t length = 0;  // code points; 0: no word starts there
    std::span<const Meaning> meanings;
  };

  // The unit that a bare number after `unitIndex` counts in (see NextUnit); 0 when there is none.
  struct Next {
    int unitIndex = 0;
    bool decimal = false;
  };

  UnitLexicon() = default;

  // The words of `category.number`'s units, replacing what the lexicon held for it.
  void setUnits(const Category& category);
  bool holds(int category) const;
  // The units set for the category; null for one not set.
  const Category* category(int number) const;

  // The longest word that starts at `pos` of `folded` (FoldNameChar applied); a word that ends in
  // an ASCII letter must not be followed by one (5ft, but not the "m" of "5mx").
  Match longest(std::u32string_view folded, std::size_t pos) const;
  // True when the text from `pos` to its end is the beginning of some word but no whole word:
  // typing on could complete it.
  bool beginsWord(std::u32string_view folded, std::size_t pos) const;

  Next next(int category, int unitIndex) const;

  // The unit of `category` that the whole of `word` names (公里, km, 尺), by the order of Kind;
  // 0 for none.
  int unitNamed(int category, std::string_view word) const;

 private:
  struct Edge {
    char32_t c;
    std::uint32_t child;
  };
  struct Node {
    std::uint32_t firstEdge = 0, edgeCount = 0;
    std::uint32_t firstMeaning = 0, meaningCount = 0;
  };
  struct Word {
    std::u32string folded;
    Meaning meaning;
  };

  // The trie over every category's words, built again at the first lookup after a change.
  void rebuild() const;
  std::uint32_t childOf(const Node& node, char32_t c) const;  // 0: none (the root is no child)

  std::array<Category, kCategoryCount> categories_;
  std::array<std::vector<Word>, kCategoryCount> words_;
  std::array<std::vector<std::pair<int, Next>>, kCategoryCount> next_;
  std::array<bool, kCategoryCount> held_{};
  mutable bool stale_ = false;
  mutable std::vector<Node> nodes_;
  mutable std::vector<Edge> edges_;
  mutable std::vector<Meaning> meanings_;
};

// The text as code points, each folded by FoldNameChar.
std::u32string FoldForReading(std::string_view text);

}  // namespace varnomel
