#include "core/find/find.h"

#include <algorithm>
#include <bit>

#include "core/catalogue/unitaliases.h"
#include "core/catalogue/unitsymbols.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/text/pinyin.h"
#include "core/text/utf8.h"

namespace varnomel {

namespace {

enum TokenKind : std::uint8_t { kHan, kLiteral, kPunctuation };

// The pinyin matcher keeps the query positions it has reached as bits of one word.
constexpr std::size_t kLongestPinyinQuery = 63;

// A Latin letter of pinyin with a tone mark (or ü), as the letter a pinyin keyboard types.
char ToneFree(char32_t c) {
  struct Marked {
    char plain;
    std::u32string_view forms;
  };
  static constexpr Marked kMarked[] = {
      {'a', U"āáǎàĀÁǍÀ"}, {'e', U"ēéěèêĒÉĚÈÊ"}, {'i', U"īíǐìĪÍǏÌ"}, {'o', U"ōóǒòŌÓǑÒ"},
      {'u', U"ūúǔùŪÚǓÙ"}, {'v', U"üǖǘǚǜÜǕǗǙǛ"}, {'n', U"ńňǹ"},      {'m', U"ḿ"},
  };
  if (c < 0xC0 || c > 0x1EFF) return 0;
  for (const Marked& m : kMarked)
    if (m.forms.find(c) != std::u32string_view::npos) return m.plain;
  return 0;
}

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x3000;
}

bool IsAsciiAlnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsOpening(char32_t c) { return c == '(' || c == '[' || c == '{' || c == U'【' || c == U'〔'; }
bool IsClosing(char32_t c) { return c == ')' || c == ']' || c == '}' || c == U'】' || c == U'〕'; }

// Signs that a user may type or leave out when spelling a name in pinyin: 千米/时 is "qianmishi".
bool IsPunctuation(char32_t c) {
  return (c < 0x80 && !IsAsciiAlnum(c)) || c == U'·' || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F);
}

void AddUnique(std::vector<std::string>* texts, std::string text) {
  if (!text.empty() && std::find(texts->begin(), texts->end(), text) == texts->end())
    texts->push_back(std::move(text));
}

// The runs of ASCII characters between brackets and other characters, with a letter in them:
// "mil" of 密耳(mil), "kib" of kib(2^10字节).
void AddAsciiParts(std::string_view folded, std::vector<std::string>* texts) {
  std::size_t i = 0;
  while (i < folded.size()) {
    const auto ascii = [&](std::size_t at) {
      const char c = folded[at];
      return static_cast<unsigned char>(c) < 0x80 && !IsOpening(c) && !IsClosing(c);
    };
    if (!ascii(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool letter = false;
    while (end < folded.size() && ascii(end)) {
      letter = letter || (folded[end] >= 'a' && folded[end] <= 'z');
      ++end;
    }
    if (letter) AddUnique(texts, std::string(folded.substr(i, end - i)));
    i = end;
  }
}

bool Better(FindRank a, FindRank b) { return static_cast<int>(a) < static_cast<int>(b); }

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

std::string FoldForFind(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = NextCodePoint(text, &pos);
    if (IsBlank(c) || (c >= 0x300 && c <= 0x36F)) continue;  // blanks, combining tone marks
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;             // full-width ASCII
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (const char plain = ToneFree(c)) c = static_cast<unsigned char>(plain);
    if (c == U'µ') c = U'μ';
    AppendUtf8(c, &out);
  }
  return out;
}

FindIndex::FindIndex(const ConfigSnapshot& config) {
  for (int n = 1; n <= kCategoryCount; ++n) {
    captions_[n - 1] = ReadCategoryCaption(config, n);
    setUnits(LoadCategory(config, n));
  }
}

void FindIndex::setUnits(const Category& category) {
  if (category.number < 1 || category.number > kCategoryCount) return;
  std::vector<Entry>& entries = units_[category.number - 1];
  entries.clear();
  entries.reserve(category.units.size());
  for (const Unit& unit : category.units) entries.push_back(MakeEntry(category.number, unit));
}

void FindIndex::setCaption(int category, std::string caption) {
  if (category >= 1 && category <= kCategoryCount) captions_[category - 1] = std::move(caption);
}

const std::string& FindIndex::caption(int category) const {
  static const std::string none;
  return category >= 1 && category <= kCategoryCount ? captions_[category - 1] : none;
}

FindIndex::Entry FindIndex::MakeEntry(int category, const Unit& unit) {
  Entry e;
  e.unitIndex = unit.index;
  e.name = unit.name;
  e.popularity = PopularityRank(category, unit.name);
  const std::string folded = FoldForFind(unit.name);
  AddUnique(&e.texts, folded);
  AddParts(&e, folded, true, &e.texts);
  AddAsciiParts(folded, &e.texts);
  for (const std::string_view symbol : ShippedUnitSymbols(category, unit.name))
    AddUnique(&e.texts, FoldForFind(symbol));
  AddUnique(&e.texts, FoldForFind(unit.symbol));

  // An alias for a part of the unit (角 of 人民币) names no unit of its own to find.
  e.firstAliasPart = static_cast<std::uint32_t>(e.parts.size());
  for (const UnitAlias& alias : ShippedUnitAliases(category, unit.name)) {
    if (alias.amount != 1) continue;
    std::string aliasFolded = FoldForFind(alias.alias);
    if (aliasFolded.empty()) continue;
    const std::size_t parts = e.parts.size();
    AddParts(&e, aliasFolded, false, nullptr);
    if (e.parts.size() == parts) continue;  // one part an alias, so that a part names its alias
    e.aliases.push_back(alias.alias);
    e.aliasTexts.push_back(std::move(aliasFolded));
  }
  return e;
}

void FindIndex::AddParts(Entry* entry, std::string_view folded, bool splitAtBrackets,
                         std::vector<std::string>* partTexts) {
  Entry& e = *entry;
  std::string part;
  auto partBegin = static_cast<std::uint32_t>(e.tokens.size());
  const auto closePart = [&] {
    const auto end = static_cast<std::uint32_t>(e.tokens.size());
    if (end > partBegin) e.parts.push_back({partBegin, end});
    partBegin = end;
    if (partTexts) AddUnique(partTexts, part);
    part.clear();
  };
  std::size_t pos = 0;
  while (pos < folded.size()) {
    const std::size_t at = pos;
    const char32_t c = NextCodePoint(folded, &pos);
    if (splitAtBrackets && (IsOpening(c) || IsClosing(c))) {
      closePart();
      continue;
    }
    part.append(folded, at, pos - at);
    Token token{static_cast<std::uint32_t>(e.spellings.size()), 0, kLiteral};
    const auto addSpelling = [&](std::string_view s) {
      e.spellings.push_back(
          {static_cast<std::uint32_t>(e.spellText.size()), static_cast<std::uint32_t>(s.size())});
      e.spellText.append(s);
      ++token.spellingCount;
    };
    const std::span<const std::uint16_t> readings = PinyinReadings(c);
    if (!readings.empty()) {
      token.kind = kHan;
      for (const std::uint16_t r : readings) {
        const std::string_view syllable = PinyinSyllable(r);
        addSpelling(syllable);
        // Some keyboards and users write ü as u after l and n too: lv and lu for 绿.
        if (syllable.find('v') != std::string_view::npos) {
          std::string u(syllable);
          std::replace(u.begin(), u.end(), 'v', 'u');
          addSpelling(u);
        }
      }
    } else {
      token.kind = IsPunctuation(c) ? kPunctuation : kLiteral;
      addSpelling(folded.substr(at, pos - at));
    }
    e.tokens.push_back(token);
  }
  closePart();
}

bool FindIndex::MatchText(const std::vector<std::string>& texts, std::string_view query,
                          FindRank* rank, std::size_t* which) {
  bool found = false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    FindRank r;
    if (text == query) {
      r = FindRank::kExact;
    } else if (text.size() > query.size() && text.compare(0, query.size(), query) == 0) {
      r = FindRank::kPrefix;
    } else if (text.find(query) != std::string::npos) {
      r = FindRank::kSubstring;
    } else {
      continue;
    }
    if (!found || Better(r, *rank)) {
      *rank = r;
      *which = i;
    }
    found = true;
    if (r == FindRank::kExact) break;
  }
  return found;
}

// The best rank found so far of one entry against one query.
struct FindIndex::PinyinMatch {
  bool found = false;
  FindRank rank = FindRank::kSubstring;
  std::uint32_t part = 0;     // the part that gave `rank`
  std::uint32_t current = 0;  // the part being walked
  void record(FindRank r) {
    if (!found || Better(r, rank)) {
      rank = r;
      part = current;
    }
    found = true;
  }
};

// One token of a part: from the query positions `whole` and `shortened` reached before it (bit p:
// the query's first p bytes matched, every syllable so far spelled in full, or some given by
// their first letters), the positions reached after it. A query that ends with this token or
// inside one of its syllables is recorded with its rank: `anchored` when the walk began at the
// part's start, `completes` when the token is the last one that must be typed for the part.
void FindIndex::StepOverToken(const Entry& entry, const Token& token, std::string_view query,
                              bool anchored, bool completes, std::uint64_t* whole,
                              std::uint64_t* shortened, PinyinMatch* match) {
  std::uint64_t nextWhole = 0, nextShortened = 0;
  if (token.kind == kPunctuation) nextWhole = *whole, nextShortened = *shortened;
  for (int cut = 0; cut < 2; ++cut) {
    std::uint64_t states = cut ? *shortened : *whole;
    while (states != 0) {
      const std::size_t p = static_cast<std::size_t>(std::countr_zero(states));
      states &= states - 1;
      for (std::uint32_t k = 0; k < token.spellingCount; ++k) {
        const std::string_view s = SpellingOf(entry, token, k);
        const std::size_t common = CommonPrefix(query.substr(p), s);
        if (common == s.size()) {
          if (p + common == query.size()) {
            if (!anchored)
              match->record(FindRank::kSubstring);
            else if (cut)
              match->record(FindRank::kInitials);
            else
              match->record(completes ? FindRank::kExact : FindRank::kPrefix);
          } else {
            (cut ? nextShortened : nextWhole) |= std::uint64_t{1} << (p + common);
          }
        }
        if (token.kind != kHan) continue;
        for (std::size_t n = 1; n <= common && n < s.size(); ++n) {
          if (p + n == query.size()) {
            // The query ends inside this syllable: still being typed.
            match->record(!anchored ? FindRank::kSubstring
                                    : (cut ? FindRank::kInitials : FindRank::kPrefix));
          } else {
            nextShortened |= std::uint64_t{1} << (p + n);
          }
        }
      }
    }
  }
  *whole = nextWhole;
  *shortened = nextShortened & ~nextWhole;
}

std::string_view FindIndex::SpellingOf(const Entry& entry, const Token& token, std::uint32_t k) {
  const Spelling& s = entry.spellings[token.firstSpelling + k];
  return std::string_view(entry.spellText).substr(s.offset, s.length);
}

// Walks the tokens of each part from each place a syllable may start, keeping every query
// position reached, with and without a syllable given only by its first letters so far.
bool FindIndex::MatchPinyin(const Entry& entry, std::string_view query, std::uint32_t begin,
                            std::uint32_t end, FindRank* rank, std::uint32_t* which) {
  PinyinMatch match;
  for (std::uint32_t p = begin; p < end; ++p) {
    const Part& part = entry.parts[p];
    match.current = p;
    // The last token that must be typed for the whole part to be spelled out.
    std::uint32_t last = part.end;
    while (last > part.begin && entry.tokens[last - 1].kind == kPunctuation) --last;
    for (std::uint32_t start = part.begin; start < part.end; ++start) {
      const bool anchored = start == part.begin;
      const Token& first = entry.tokens[start];
      if (!anchored && first.kind != kHan) continue;
      bool possible = false;
      for (std::uint32_t k = 0; k < first.spellingCount && !possible; ++k)
        possible = SpellingOf(entry, first, k).front() == query.front();
      if (!possible && first.kind != kPunctuation) continue;
      std::uint64_t whole = 1, shortened = 0;
      for (std::uint32_t t = start; t < part.end && (whole | shortened) != 0; ++t) {
        StepOverToken(entry, entry.tokens[t], query, anchored, t + 1 >= last, &whole, &shortened,
                      &match);
        if (match.found && match.rank == FindRank::kExact) {
          *rank = match.rank;
          *which = match.part;
          return true;
        }
      }
    }
  }
  if (match.found) {
    *rank = match.rank;
    *which = match.part;
  }
  return match.found;
}

bool FindIndex::Match(const Entry& entry, std::string_view query, bool pinyin, FindRank* rank,
                      std::string_view* alias) {
  const auto nameParts = entry.firstAliasPart;
  const auto allParts = static_cast<std::uint32_t>(entry.parts.size());
  std::size_t text = 0;
  std::uint32_t part = 0;
  FindRank r = FindRank::kSubstring;
  bool matched = MatchText(entry.texts, query, rank, &text);
  if (pinyin && !(matched && *rank == FindRank::kExact) &&
      MatchPinyin(entry, query, 0, nameParts, &r, &part)) {
    if (!matched || Better(r, *rank)) *rank = r;
    matched = true;
  }
  // An alias counts where it matches better than the name and the symbols do.
  if (entry.aliases.empty() || (matched && *rank == FindRank::kExact)) return matched;
  if (MatchText(entry.aliasTexts, query, &r, &text) && (!matched || Better(r, *rank))) {
    *rank = r;
    *alias = entry.aliases[text];
    matched = true;
  }
  if (pinyin && !(matched && *rank == FindRank::kExact) &&
      MatchPinyin(entry, query, nameParts, allParts, &r, &part) && (!matched || Better(r, *rank))) {
    *rank = r;
    *alias = entry.aliases[part - nameParts];
    matched = true;
  }
  return matched;
}

void FindIndex::setPreferred(std::vector<int> unitIndices) {
  std::sort(unitIndices.begin(), unitIndices.end());
  unitIndices.erase(std::unique(unitIndices.begin(), unitIndices.end()), unitIndices.end());
  preferred_ = std::move(unitIndices);
}

std::vector<FindMatch> FindIndex::find(std::string_view query, std::size_t limit) const {
  const std::string q = FoldForFind(query);
  if (q.empty() || limit == 0) return {};
  bool pinyin = q.size() <= kLongestPinyinQuery;
  for (const char c : q) pinyin = pinyin && static_cast<unsigned char>(c) < 0x80;
  // Each match with its place in the order as one number: exact or not, preferred or not,
  // popularity, rank, then the order found in (category and key order), which also makes every
  // key different.
  std::vector<FindMatch> found;
  std::vector<std::uint64_t> keys;
  for (int n = 1; n <= kCategoryCount; ++n) {
    for (const Entry& entry : units_[n - 1]) {
      FindRank rank = FindRank::kSubstring;
      std::string_view alias;
      if (!Match(entry, q, pinyin, &rank, &alias)) continue;
      const std::uint64_t popularity =
          entry.popularity > 0 ? static_cast<std::uint64_t>(entry.popularity) : 0xFFFFF;
      const bool preferred =
          std::binary_search(preferred_.begin(), preferred_.end(), entry.unitIndex);
      keys.push_back(std::uint64_t{rank != FindRank::kExact} << 63 |
                     std::uint64_t{!preferred} << 62 | popularity << 40 |
                     std::uint64_t{static_cast<std::uint8_t>(rank)} << 32 | found.size());
      found.push_back({n, entry.unitIndex, entry.name, rank, alias});
    }
  }
  const std::size_t count = std::min(limit, keys.size());
  std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count), keys.end());
  std::vector<FindMatch> matches;
  matches.reserve(count);
  for (std::size_t i = 0; i < count; ++i) matches.push_back(found[keys[i] & 0xFFFFFFFF]);
  return matches;
}

}  // namespace varnomel
