// libFuzzer target for the expression evaluator. Beyond the sanitizers it checks that no result
// carries the private sign mark, that valid UTF-8 stays valid UTF-8, and that short inputs give
// exactly what the literal rewriting steps give.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/calc/evaluator.h"
#include "tests/evaluator/reference_evaluator.h"

namespace {

constexpr size_t kCompareUpTo = 512;  // the literal steps are quadratic

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

[[noreturn]] void Fail(const char* what, std::string_view input, const std::string& result) {
  std::fprintf(stderr, "evaluator fuzz: %s\n  input (%zu bytes): %.*s\n  result: %s\n", what,
               input.size(), static_cast<int>(input.size()), input.data(), result.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string result = varnomel::EvaluateExpression(input);
  if (result.find(varnomel::kEvaluatorSignMark) != std::string::npos)
    Fail("the result carries the private sign mark", input, result);
  if (ValidUtf8(input) && !ValidUtf8(result)) Fail("valid UTF-8 gave invalid UTF-8", input, result);
  if (size <= kCompareUpTo) {
    const std::string literal = varnomel::reference::EvaluateExpression(input);
    if (literal != result)
      Fail(("the literal steps give [" + literal + "]").c_str(), input, result);
  }
  return 0;
}
