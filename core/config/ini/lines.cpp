#include "core/config/ini/lines.h"

#include "core/text/textops.h"

namespace varnomel::ini {

bool SameName(std::string_view a, std::string_view b, bool gbk) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(a[i]);
    if (IsLeadByte(c, gbk)) {
      if (a[i] != b[i]) return false;
      if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (text::LowerAscii(a[i]) != text::LowerAscii(b[i])) return false;
  }
  return true;
}

std::size_t NameHash::operator()(std::string_view name) const {
  std::size_t h = 14695981039346656037u;  // FNV-1a over the bytes as SameName folds them
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool pair = IsLeadByte(c, gbk) && i + 1 < name.size();
    h = (h ^ static_cast<unsigned char>(pair ? name[i] : text::LowerAscii(name[i]))) *
        1099511628211u;
    if (pair) h = (h ^ static_cast<unsigned char>(name[++i])) * 1099511628211u;
  }
  return h;
}

namespace {

// The section name between "[" and the last "]" that begins a character (a GBK second byte may
// be 0x5D); false when there is no such "]".
bool SectionName(std::string_view t, bool gbk, std::string_view* name) {
  size_t close = std::string_view::npos;
  for (size_t i = 1; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (IsLeadByte(c, gbk)) {
      ++i;
      continue;
    }
    if (c == ']') close = i;
  }
  if (close == std::string_view::npos) return false;
  *name = text::TrimBlanks(t.substr(1, close - 1));
  return true;
}

}  // namespace

Line ParseLine(std::string_view text, std::string_view eol, bool gbk) {
  Line line;
  line.text = text;
  line.eol = eol;
  const std::string_view t = text::TrimBlanks(text);
  if (t.empty()) {
    line.kind = Kind::kBlank;
  } else if (t.front() == ';' || t.front() == '#') {
    line.kind = Kind::kComment;
  } else if (t.front() == '[') {
    if (SectionName(t, gbk, &line.name)) line.kind = Kind::kSection;
  } else {
    // "=" (0x3D) is never a GBK second byte, so the first one is the separator.
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    const std::string_view name = text::TrimBlanks(t.substr(0, eq));
    if (name.empty()) return line;
    line.kind = Kind::kKey;
    line.name = name;
    line.value = text::TrimBlanks(t.substr(eq + 1));
  }
  return line;
}

}  // namespace varnomel::ini
