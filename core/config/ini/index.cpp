#include "core/config/ini/index.h"

#include <algorithm>

#include "core/config/ini/lines.h"

namespace varnomel::ini {

namespace {

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Calls f(begin, end) with the offsets of each line of `body` whose first byte other than blanks
// is "[": the only lines that can be section headers. Looking for "[" alone is far quicker than
// parsing every line; a "[" with anything else before it on its line (a GBK second byte among
// them) is passed over.
template <typename F>
void ForEachBracketLine(std::string_view body, F f) {
  size_t at = 0;
  while ((at = body.find('[', at)) != std::string_view::npos) {
    size_t begin = at;
    while (begin > 0 && IsBlankByte(body[begin - 1])) --begin;
    const size_t nl = body.find('\n', at);
    const size_t end = nl == std::string_view::npos ? body.size() : nl + 1;
    if (begin == 0 || body[begin - 1] == '\n') f(begin, end);
    at = end;
  }
}

// The line without its line end, as ParseLine takes it.
Line ParseWholeLine(std::string_view line, bool gbk) {
  size_t eol = 0;
  if (!line.empty() && line.back() == '\n')
    eol = line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1;
  return ParseLine(line.substr(0, line.size() - eol), line.substr(line.size() - eol), gbk);
}

}  // namespace

void Index::NameTable::add(std::string_view name, std::string_view text) {
  entries_.push_back(
      {NameHash{gbk_}(name), static_cast<std::uint32_t>(entries_.size()), name, text});
}

void Index::NameTable::sort() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.number < b.number;
  });
}

template <typename F>
void Index::NameTable::forEach(std::string_view name, F f) const {
  const std::size_t hash = NameHash{gbk_}(name);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), hash,
                             [](const Entry& e, std::size_t h) { return e.hash < h; });
  for (; it != entries_.end() && it->hash == hash; ++it)
    if (SameName(it->name, name, gbk_) && !f(it->number, it->text)) return;
}

Index::Index(std::string bytes)
    : bytes_(std::move(bytes)), encoding_(Detect(bytes_)), gbk_(!encoding_.utf8) {
  findSections();
}

void Index::findSections() {
  const std::string_view body = encoding_.body;
  bool open = false;  // a header was seen: its block runs up to the next header
  Header header{};
  const auto close = [&](size_t end) {
    if (!open) return;
    header.linesSize = static_cast<std::uint32_t>(end - header.lines);
    // Without "=" the block has no key line: no lookup can find anything in it.
    if (text(header.lines, header.linesSize).find('=') != std::string_view::npos)
      headers_.push_back(header);
  };
  ForEachBracketLine(body, [&](size_t begin, size_t end) {
    const Line line = ParseWholeLine(body.substr(begin, end - begin), gbk_);
    if (line.kind != Kind::kSection) return;
    close(begin);
    open = true;
    header.hash = static_cast<std::uint32_t>(NameHash{gbk_}(line.name));
    header.name = static_cast<std::uint32_t>(line.name.data() - body.data());
    header.nameSize = static_cast<std::uint32_t>(line.name.size());
    header.lines = static_cast<std::uint32_t>(end);
  });
  close(body.size());
  std::sort(headers_.begin(), headers_.end(), [](const Header& a, const Header& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.lines < b.lines;
  });
  headers_.shrink_to_fit();
}

// The block's values are decoded together, in one call of the codec instead of one call each,
// which costs far less; a line end never stands inside a value, so it can separate them.
const Index::NameTable& Index::keysOf(const Header& block) const {
  std::lock_guard lock(mutex_);
  std::unique_ptr<BlockKeys>& b = blocks_[block.lines];
  if (b) return b->keys;
  b = std::make_unique<BlockKeys>();
  std::vector<std::string_view> names;
  std::string values;
  const std::string_view lines = text(block.lines, block.linesSize);
  values.reserve(lines.size());
  ForEachLine(lines, gbk_, [&](const Line& line) {
    if (line.kind != Kind::kKey) return true;
    names.push_back(line.name);
    values += line.value;
    values += '\n';
    return true;
  });
  b->values = Decode(values, encoding_.utf8);
  b->keys = NameTable(gbk_, names.size());
  std::size_t at = 0;
  for (const std::string_view name : names) {
    const std::size_t end = b->values.find('\n', at);
    b->keys.add(name, std::string_view(b->values).substr(at, end - at));
    at = end + 1;
  }
  b->keys.sort();
  return b->keys;
}

// The first value of the key in the blocks of the section, in file order.
std::optional<std::string> Index::find(std::string_view section, std::string_view key) const {
  std::string s, k;
  if (!Encode(section, encoding_.utf8, &s) || !Encode(key, encoding_.utf8, &k)) return {};
  const std::uint32_t hash = static_cast<std::uint32_t>(NameHash{gbk_}(s));
  auto it = std::lower_bound(headers_.begin(), headers_.end(), hash,
                             [](const Header& h, std::uint32_t value) { return h.hash < value; });
  std::optional<std::string> value;
  for (; it != headers_.end() && it->hash == hash && !value; ++it) {
    if (!SameName(text(it->name, it->nameSize), s, gbk_)) continue;
    keysOf(*it).forEach(k, [&](std::uint32_t, std::string_view v) {
      value.emplace(v);
      return false;
    });
  }
  return value;
}

}  // namespace varnomel::ini
