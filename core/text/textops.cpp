#include "core/text/textops.h"

namespace varnomel::text {

namespace {
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string_view Left(std::string_view t, long n) {
  if (n <= 0) return {};
  return t.substr(0, static_cast<size_t>(n));
}

std::string_view Right(std::string_view t, long n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= t.size()) return t;
  return t.substr(t.size() - static_cast<size_t>(n));
}

std::string_view Middle(std::string_view t, long p, long n) {
  if (p < 1) {
    n -= 1 - p;
    p = 1;
  }
  if (n <= 0 || static_cast<size_t>(p) > t.size()) return {};
  return t.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n));
}

long Find(std::string_view t, std::string_view s) {
  if (s.empty()) return -1;
  const auto at = t.find(s);
  return at == std::string_view::npos ? -1 : static_cast<long>(at) + 1;
}

long FindLast(std::string_view t, std::string_view s) {
  if (s.empty()) return -1;
  const auto at = t.rfind(s);
  return at == std::string_view::npos ? -1 : static_cast<long>(at) + 1;
}

std::string ToLowerAscii(std::string_view t) {
  std::string out(t);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string ToUpperAscii(std::string_view t) {
  std::string out(t);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

long FindNoCase(std::string_view t, std::string_view s) {
  if (s.empty() || s.size() > t.size()) return -1;
  for (size_t i = 0; i + s.size() <= t.size(); ++i) {
    size_t j = 0;
    while (j < s.size() && LowerAscii(t[i + j]) == LowerAscii(s[j])) ++j;
    if (j == s.size()) return static_cast<long>(i) + 1;
  }
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsBlank(std::string_view t) {
  for (char c : t)
    if (!IsBlankChar(c)) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && IsBlankChar(t[b])) ++b;
  while (e > b && IsBlankChar(t[e - 1])) --e;
  return t.substr(b, e - b);
}

}  // namespace varnomel::text
