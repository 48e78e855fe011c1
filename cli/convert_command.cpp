// varnomel-cli convert: what the fields of a category page show after a value is typed into one
// of them. Reads config.dat, never writes it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/numbertext.h"
#include "core/settings.h"
#include "core/textops.h"

namespace varnomel::cli {

namespace {

// A category by its number (1 ... 32) or by its caption.
int FindCategory(const ConfigSnapshot& config, const std::string& arg) {
  if (AllDigits(arg)) {
    const int n = std::stoi(arg);
    return n >= 1 && n <= kCategoryCount ? n : 0;
  }
  const std::string_view wanted = text::TrimBlanks(arg);
  if (wanted.empty()) return 0;
  for (int n = 1; n <= kCategoryCount; ++n)
    if (text::EqualsNoCase(text::TrimBlanks(ReadCategoryCaption(config, n)), wanted)) return n;
  return 0;
}

// A unit of the category by its name or by its global unit index.
int FindUnit(const std::vector<Unit>& units, const std::string& arg) {
  for (const Unit& u : units)
    if (u.name == arg) return u.index;
  for (const Unit& u : units)
    if (text::EqualsNoCase(text::TrimBlanks(u.name), text::TrimBlanks(arg))) return u.index;
  if (AllDigits(arg)) {
    const int k = std::stoi(arg);
    for (const Unit& u : units)
      if (u.index == k) return k;
  }
  return 0;
}

// --decimals and --thousands over the file's own settings. Returns an error message.
std::string ReadFormat(const Options& o, NumberFormat* format) {
  if (const auto decimals = o.value("decimals")) {
    if (!ParseInt(*decimals, &format->decimals))
      return "--decimals wants a whole number, not '" + *decimals + "'";
  }
  if (const auto thousands = o.value("thousands")) {
    if (*thousands != "on" && *thousands != "off")
      return "--thousands wants on or off, not '" + *thousands + "'";
    format->thousands = *thousands == "on";
  }
  return {};
}

}  // namespace

int RunConvert(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config", "decimals", "thousands"}, &o);
      !error.empty())
    return BadUse(error);
  if (o.positional.size() < 3)
    return BadUse("convert needs CATEGORY VALUE UNIT (see varnomel-cli --help)");
  if (o.positional.size() > 3) return BadUse("unexpected argument '" + o.positional[3] + "'");
  const std::string& categoryArg = o.positional[0];
  const std::string& value = o.positional[1];
  const std::string& unitArg = o.positional[2];

  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);
  const ConfigSnapshot file = config.Load();
  NumberFormat format = ReadGeneralSettings(file).numberFormat();
  if (std::string error = ReadFormat(o, &format); !error.empty()) return BadUse(error);
  const int number = FindCategory(file, categoryArg);
  if (number == 0) return BadUse("unknown category '" + categoryArg + "'");

  const Category category = LoadCategory(file, number);
  const int typed = FindUnit(category.units, unitArg);
  if (typed == 0)
    return BadUse("category " + std::to_string(number) + " has no unit '" + unitArg + "'");

  // The typed field keeps the text as typed; a field the conversion does not write (a
  // temperature entry beyond the five scales) stays empty.
  Converter converter;
  const FieldTexts results = converter.convert(category, typed, value, format);
  for (const Unit& u : category.units) {
    std::string shown;
    if (u.index == typed) {
      shown = value;
    } else {
      for (const auto& [k, t] : results)
        if (k == u.index) shown = t;
    }
    std::printf("%s\t%s\n", u.name.c_str(), shown.c_str());
  }
  return 0;
}

}  // namespace varnomel::cli
