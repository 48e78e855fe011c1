// varnomel-cli cny-upper: an amount of yuan in financial uppercase (人民币大写), as bills write
// it; the amount as a field of 人民币 reads it (1234.56, 3块5, 1.5万, 壹佰元整). Reads no file.
#include <cstdio>
#include <string>

#include "cli/lines.h"
#include "cli/options.h"
#include "core/money/cnyupper.h"
#include "core/text/textops.h"
#include "messages/quantitytext.h"

namespace varnomel::cli {

namespace {

// The uppercase of the amount, or why there is none (an error message naming the text).
std::string Uppercase(std::string_view text, std::string* upper) {
  if (text::IsBlank(text)) return "'" + std::string(text) + "' is no amount";
  const QuantityReading r = ReadYuanAmount(text);
  if (r.state == QuantityState::kIncomplete)
    return "'" + std::string(text) + "' is not a whole amount: something is still to come";
  if (r.state == QuantityState::kRefused)
    return "'" + std::string(text) + "' does not read: " +
           messages::QuantityRefusalText(r.refusal, 0, [](int) { return std::string("货币"); });
  const CnyUpper written = CnyUppercase(r.value);
  switch (written.fault) {
    case CnyUpperFault::kNone:
      *upper = written.text;
      return {};
    case CnyUpperFault::kTooLarge:
      return "'" + std::string(text) + "' is too large: the uppercase goes up to 仟亿 (less than "
             "1,000,000,000,000 yuan)";
    case CnyUpperFault::kNotFinite:
      break;
  }
  return "'" + std::string(text) + "' is no amount";
}

// cny-upper -: one amount per line, one uppercase per line; a bad line is reported with its
// number and left out, the others go on.
int UppercaseLines() {
  LineWriter out;
  long number = 0;
  bool bad = false;
  const bool read = ForEachInputLine(
      [&](std::optional<std::string_view> given) {
        ++number;
        std::string upper;
        const std::string error =
            given ? Uppercase(*given, &upper) : std::string("the line is too long");
        if (!error.empty()) {
          out.flush();
          std::fprintf(stderr, "varnomel-cli: line %ld: %s\n", number, error.c_str());
          bad = true;
          return;
        }
        out.add(upper);
      },
      [&] { out.flush(); });
  out.flush();
  if (!read) {
    std::fputs("varnomel-cli: standard input could not be read\n", stderr);
    return 1;
  }
  return bad ? 1 : 0;
}

}  // namespace

int RunCnyUpper(const Args& args) {
  if (args.empty()) return BadUse("cny-upper needs an AMOUNT, or - for one per line");
  // "--" lets an amount begin with "-".
  const bool dashes = args[0] == "--";
  if (args.size() > (dashes ? 2u : 1u))
    return BadUse("unexpected argument '" + args[dashes ? 2 : 1] + "'");
  if (dashes && args.size() < 2) return BadUse("cny-upper needs an AMOUNT after --");
  const std::string& amount = args[dashes ? 1 : 0];
  if (!dashes && amount == "-") return UppercaseLines();
  std::string upper;
  if (const std::string error = Uppercase(amount, &upper); !error.empty()) return BadUse(error);
  std::printf("%s\n", upper.c_str());
  return 0;
}

}  // namespace varnomel::cli
