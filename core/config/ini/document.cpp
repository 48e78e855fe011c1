#include "core/config/ini/document.h"

#include "core/config/ini/encoding.h"
#include "core/config/ini/lines.h"
#include "core/text/gbk.h"

namespace varnomel::ini {

bool IsValidSectionName(std::string_view name) {
  return !name.empty() && IsValidUtf8(name) && name.find_first_of("\r\n") == std::string_view::npos;
}

bool IsValidKeyName(std::string_view name) {
  return !name.empty() && IsValidUtf8(name) &&
         name.find_first_of("\r\n=") == std::string_view::npos && name.front() != '[' &&
         name.front() != ';' && name.front() != '#';
}

bool IsValidValue(std::string_view value) {
  return IsValidUtf8(value) && value.find_first_of("\r\n") == std::string_view::npos;
}

Document::Document(std::string bytes) : bytes_(std::move(bytes)) { detect(); }

bool Document::setKey(std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string> t;
  if (!encode({section, key, value}, &t)) return false;
  writeKey(t[0], t[1], t[2]);
  return true;
}

bool Document::replaceSection(std::string_view section, const Entries& entries) {
  if (entries.empty()) {
    std::string name;
    if (Encode(section, utf8_, &name)) removeBlocks(blocksOf(name), 0);
    return true;
  }
  std::vector<std::string_view> texts{section};
  for (const auto& [key, value] : entries) {
    texts.push_back(key);
    texts.push_back(value);
  }
  std::vector<std::string> t;
  if (!encode(texts, &t)) return false;
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (size_t i = 1; i + 1 < t.size(); i += 2) lines.push_back(t[i] + "=" + t[i + 1]);
  const std::vector<Block> blocks = blocksOf(t[0]);
  if (blocks.empty()) {
    appendSection(t[0], std::move(lines));
    return true;
  }
  removeBlocks(blocks, 1);
  const Block& first = blocks.front();
  bytes_.erase(first.headerEnd, first.contentEnd - first.headerEnd);
  insertLines(first.headerEnd, first.headerTerminated, std::move(lines));
  return true;
}

void Document::detect() {
  utf8_ = Detect(bytes_).utf8;
  // New lines follow the file's first line end; a new file gets the program's home platform's.
  eol_ = "\r\n";
  const size_t nl = bytes_.find('\n');
  if (nl != std::string::npos && (nl == 0 || bytes_[nl - 1] != '\r')) eol_ = "\n";
}

bool Document::switchToUtf8() {
  if (utf8_) return true;
  std::string text = GbkToUtf8(bytes_);
  if (text.find("\xEF\xBF\xBD") != std::string::npos) return false;
  bytes_ = std::string(kByteOrderMark) + text;
  detect();
  return true;
}

bool Document::encode(const std::vector<std::string_view>& texts, std::vector<std::string>* out) {
  out->assign(texts.size(), {});
  for (size_t i = 0; i < texts.size(); ++i)
    if (!Encode(texts[i], utf8_, &(*out)[i])) {
      if (utf8_) return false;
      outsideGbk_ = FirstCharacterOutsideGbk(texts[i]);
      if (!switchToUtf8()) return false;
      switched_ = true;
      return encode(texts, out);
    }
  return true;
}

// Calls f(line, begin, end) with the line's offsets (end: after its line end).
template <typename F>
void Document::scan(F f) const {
  const std::string_view body = Detect(bytes_).body;
  ForEachLine(body, !utf8_, [&](const Line& line) {
    const size_t b = static_cast<size_t>(line.text.data() - bytes_.data());
    return f(line, b, b + line.text.size() + line.eol.size());
  });
}

std::vector<Document::Block> Document::blocksOf(std::string_view section) const {
  std::vector<Block> blocks;
  bool open = false;
  scan([&](const Line& line, size_t b, size_t e) {
    if (line.kind == Kind::kSection) {
      open = SameName(line.name, section, !utf8_);
      if (open) {
        Block block;
        block.header = b;
        block.headerEnd = block.contentEnd = e;
        block.headerTerminated = block.contentTerminated = !line.eol.empty();
        blocks.push_back(block);
      }
    } else if (open && line.kind != Kind::kBlank && line.kind != Kind::kComment) {
      blocks.back().contentEnd = e;
      blocks.back().contentTerminated = !line.eol.empty();
    }
    return true;
  });
  return blocks;
}

void Document::writeKey(std::string_view section, std::string_view key, std::string_view value) {
  const bool gbk = !utf8_;
  bool inSection = false, found = false;
  size_t begin = 0, end = 0;
  std::string text;
  scan([&](const Line& line, size_t b, size_t) {
    if (line.kind == Kind::kSection) {
      inSection = SameName(line.name, section, gbk);
    } else if (inSection && line.kind == Kind::kKey && SameName(line.name, key, gbk)) {
      text.assign(line.name);  // the name keeps its spelling in the file
      begin = b;
      end = b + line.text.size();
      found = true;
      return false;
    }
    return true;
  });
  if (found) {
    text += '=';
    text += value;
    if (bytes_.compare(begin, end - begin, text) != 0) bytes_.replace(begin, end - begin, text);
    return;
  }
  text.assign(key);
  text += '=';
  text += value;
  const std::vector<Block> blocks = blocksOf(section);
  if (blocks.empty())
    appendSection(section, {std::move(text)});
  else
    insertLines(blocks.front().contentEnd, blocks.front().contentTerminated, {std::move(text)});
}

// Removes blocks[from], blocks[from + 1], ... header and all; the last first, so that the
// offsets of the others stay right.
void Document::removeBlocks(const std::vector<Block>& blocks, size_t from) {
  for (size_t i = blocks.size(); i-- > from;)
    bytes_.erase(blocks[i].header, blocks[i].contentEnd - blocks[i].header);
}

// `terminated`: the line before `at` has its line end (only the file's last line may lack it).
void Document::insertLines(size_t at, bool terminated, std::vector<std::string> texts) {
  if (texts.empty()) return;
  std::string s;
  if (!terminated) s += eol_;
  for (const std::string& t : texts) {
    s += t;
    s += eol_;
  }
  bytes_.insert(at, s);
}

void Document::appendSection(std::string_view section, std::vector<std::string> texts) {
  bool any = false, lastBlank = false, lastTerminated = true;
  scan([&](const Line& line, size_t, size_t) {
    any = true;
    lastBlank = line.kind == Kind::kBlank;
    lastTerminated = !line.eol.empty();
    return true;
  });
  std::string s;
  if (!lastTerminated) s += eol_;
  if (any && !lastBlank) s += eol_;  // one blank line between sections
  s += '[';
  s += section;
  s += ']';
  texts.insert(texts.begin(), std::move(s));
  insertLines(bytes_.size(), true, std::move(texts));
}

}  // namespace varnomel::ini
