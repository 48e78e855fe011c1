#include "core/catalogue/unitnames.h"

#include <algorithm>

#include "core/catalogue/unitaliases.h"
#include "core/catalogue/unitsymbols.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigitLike(char32_t c) { return (c >= '0' && c <= '9') || c == '.'; }

std::u32string Decode(std::string_view text, bool fold) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = NextCodePoint(text, &pos);
    out.push_back(fold ? FoldNameChar(c) : c);
  }
  return out;
}

// The parts of a name "X(Y)" that count as names of their own: 千米 and 公里 of 千米(公里),
// 月 of 月(30天). A bracket that is part of what the name says (千克/(米·秒)) gives none, nor
// does a part that begins with a number.
std::vector<std::u32string> NameParts(const std::u32string& name) {
  std::vector<std::u32string> parts;
  const std::size_t open = name.find(U'(');
  if (open == std::u32string::npos || open == 0 || name.back() != U')') return parts;
  const std::u32string outside = name.substr(0, open);
  const std::u32string inside = name.substr(open + 1, name.size() - open - 2);
  const char32_t last = outside.back();
  if (last == U'/' || last == U'·' || last == U'*' || inside.find(U'(') != std::u32string::npos)
    return parts;
  parts.push_back(outside);
  if (!inside.empty() && !IsDigitLike(inside.front())) parts.push_back(inside);
  return parts;
}

}  // namespace

char32_t FoldNameChar(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
  switch (c) {
    case 0x3000:  // ideographic space
    case 0x00A0:
    case 0x202F:
    case 0x205F:
    case U'\t':
      return U' ';
    case U'。':
    case 0xFF61:  // halfwidth ideographic full stop
      return U'.';
    case 0x2212:  // minus sign
    case 0xFE63:  // small hyphen-minus
    case 0x2010:
    case 0x2011:
      return U'-';
    case U'×':
      return U'*';
    case U'÷':
      return U'/';
    case U'µ':
      return U'μ';
    default:
      break;
  }
  if (c >= 0x2000 && c <= 0x200B) return U' ';
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  return c;
}

std::u32string FoldForReading(std::string_view text) { return Decode(text, true); }

void UnitLexicon::setUnits(const Category& category) {
  const int number = category.number;
  if (number < 1 || number > kCategoryCount) return;
  std::vector<Word>& words = words_[number - 1];
  words.clear();
  const auto add = [&](const Unit& unit, std::string_view word, Kind kind, double amount) {
    Word w;
    w.folded = FoldForReading(word);
    if (w.folded.empty()) return;
    w.meaning = {number, unit.index, amount, kind, Decode(word, false)};
    for (char32_t& c : w.meaning.written)
      if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    words.push_back(std::move(w));
  };
  for (const Unit& unit : category.units) {
    add(unit, unit.name, Kind::kName, 1);
    for (const std::u32string& part : NameParts(FoldForReading(unit.name))) {
      std::string utf8;
      for (char32_t c : part) AppendUtf8(c, &utf8);
      add(unit, utf8, Kind::kPart, 1);
    }
    for (const UnitAlias& alias : kShippedUnitAliases)
      if (alias.category == number && alias.name == unit.name)
        add(unit, alias.alias, Kind::kAlias, alias.amount);
    for (std::string_view symbol : ShippedUnitSymbols(number, unit.name))
      add(unit, symbol, Kind::kSymbol, 1);
    if (!unit.symbol.empty()) add(unit, unit.symbol, Kind::kSymbol, 1);
  }

  std::vector<std::pair<int, Next>>& next = next_[number - 1];
  next.clear();
  const auto indexOf = [&](std::string_view name) {
    for (const Unit& unit : category.units)
      if (unit.name == name) return unit.index;
    return 0;
  };
  for (const NextUnit& row : kShippedNextUnits) {
    if (row.category != number) continue;
    const int from = indexOf(row.name), to = row.next.empty() ? 0 : indexOf(row.next);
    if (from != 0 && (to != 0 || row.next.empty())) next.push_back({from, {to, row.decimal}});
  }
  held_[number - 1] = true;
  categories_[number - 1] = category;
  stale_ = true;
}

bool UnitLexicon::holds(int category) const {
  return category >= 1 && category <= kCategoryCount && held_[category - 1];
}

const Category* UnitLexicon::category(int number) const {
  return holds(number) ? &categories_[number - 1] : nullptr;
}

UnitLexicon::Next UnitLexicon::next(int category, int unitIndex) const {
  if (!holds(category)) return {};
  for (const auto& [from, to] : next_[category - 1])
    if (from == unitIndex) return to;
  return {};
}

void UnitLexicon::rebuild() const {
  stale_ = false;
  // The words in the order of their folded text, so that the trie is built in one pass along
  // a path: each word shares the path of its predecessor up to their common beginning.
  std::vector<const Word*> sorted;
  for (const std::vector<Word>& words : words_)
    for (const Word& w : words) sorted.push_back(&w);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Word* a, const Word* b) { return a->folded < b->folded; });

  struct Building {
    std::vector<std::pair<char32_t, std::uint32_t>> children;
    std::vector<const Meaning*> meanings;
  };
  std::vector<Building> building(1);
  std::vector<std::uint32_t> path{0};  // path[d]: the node reached after d characters
  const std::u32string* previous = nullptr;
  for (const Word* w : sorted) {
    std::size_t common = 0;
    if (previous)
      while (common < previous->size() && common < w->folded.size() &&
             (*previous)[common] == w->folded[common])
        ++common;
    path.resize(common + 1);
    for (std::size_t d = common; d < w->folded.size(); ++d) {
      const auto child = static_cast<std::uint32_t>(building.size());
      building.emplace_back();
      building[path.back()].children.emplace_back(w->folded[d], child);
      path.push_back(child);
    }
    building[path.back()].meanings.push_back(&w->meaning);
    previous = &w->folded;
  }

  nodes_.assign(building.size(), Node{});
  edges_.clear();
  meanings_.clear();
  for (std::size_t i = 0; i < building.size(); ++i) {
    Node& node = nodes_[i];
    node.firstEdge = static_cast<std::uint32_t>(edges_.size());
    node.edgeCount = static_cast<std::uint32_t>(building[i].children.size());
    for (const auto& [c, child] : building[i].children) edges_.push_back({c, child});
    node.firstMeaning = static_cast<std::uint32_t>(meanings_.size());
    node.meaningCount = static_cast<std::uint32_t>(building[i].meanings.size());
    for (const Meaning* m : building[i].meanings) meanings_.push_back(*m);
  }
}

std::uint32_t UnitLexicon::childOf(const Node& node, char32_t c) const {
  const Edge* begin = edges_.data() + node.firstEdge;
  const Edge* end = begin + node.edgeCount;
  const Edge* at = std::lower_bound(begin, end, c, [](const Edge& e, char32_t x) { return e.c < x; });
  return at != end && at->c == c ? at->child : 0;
}

UnitLexicon::Match UnitLexicon::longest(std::u32string_view folded, std::size_t pos) const {
  if (stale_) rebuild();
  Match best;
  if (nodes_.empty()) return best;
  std::uint32_t node = 0;
  for (std::size_t i = pos; i < folded.size(); ++i) {
    node = childOf(nodes_[node], folded[i]);
    if (node == 0) break;
    const Node& n = nodes_[node];
    if (n.meaningCount == 0) continue;
    if (IsAsciiLetter(folded[i]) && i + 1 < folded.size() && IsAsciiLetter(folded[i + 1]))
      continue;
    best.length = i + 1 - pos;
    best.meanings = {meanings_.data() + n.firstMeaning, n.meaningCount};
  }
  return best;
}

int UnitLexicon::unitNamed(int category, std::string_view word) const {
  const std::u32string folded = FoldForReading(word);
  const Match match = longest(folded, 0);
  if (match.length != folded.size()) return 0;
  const Meaning* best = nullptr;
  for (const Meaning& m : match.meanings)
    if (m.category == category && m.amount == 1 && (!best || m.kind < best->kind)) best = &m;
  return best ? best->unitIndex : 0;
}

bool UnitLexicon::beginsWord(std::u32string_view folded, std::size_t pos) const {
  if (stale_) rebuild();
  if (nodes_.empty() || pos >= folded.size()) return false;
  std::uint32_t node = 0;
  for (std::size_t i = pos; i < folded.size(); ++i) {
    node = childOf(nodes_[node], folded[i]);
    if (node == 0) return false;
  }
  return nodes_[node].edgeCount > 0;
}

}  // namespace varnomel
