// varnomel-cli list and convert: the catalogue and the conversions of the main window, read from a
// config.dat and printed. Neither command writes the file.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/catalogue.h"
#include "core/configfile.h"
#include "core/numbertext.h"
#include "core/settings.h"
#include "core/textops.h"

namespace varnomel::cli {

namespace {

int BadUse(const std::string& message) {
  std::fprintf(stderr, "varnomel-cli: %s\n", message.c_str());
  return 2;
}

bool AllDigits(const std::string& t) {
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// An integer as a user types it: an optional "-" and digits, nothing else.
bool ParseInt(const std::string& t, int* out) {
  const bool negative = !t.empty() && t[0] == '-';
  const std::string digits = negative ? t.substr(1) : t;
  if (!AllDigits(digits)) return false;
  *out = negative ? -std::stoi(digits) : std::stoi(digits);
  return true;
}

struct Options {
  std::vector<std::string> positional;
  std::optional<std::string> config;
  std::optional<int> decimals;
  std::optional<bool> thousands;
};

// Options may stand anywhere, as "--name VALUE" or "--name=VALUE"; "--" ends them (so a value
// such as "--5" can still be given). Returns an error message, empty when all is well.
std::string ParseOptions(const Args& args, bool convertOptions, Options* o) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
      if (a == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      o->positional.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    const auto eq = name.find('=');
    bool haveValue = false;
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      haveValue = true;
    }
    const bool known =
        name == "config" || (convertOptions && (name == "decimals" || name == "thousands"));
    if (!known) return "unknown option '--" + name + "'";
    if (!haveValue) {
      if (i + 1 >= args.size()) return "option '--" + name + "' needs a value";
      value = args[++i];
    }
    if (name == "config") {
      if (value.empty()) return "option '--config' needs a file name";
      o->config = value;
    } else if (name == "decimals") {
      int d = 0;
      if (!ParseInt(value, &d)) return "--decimals wants a whole number, not '" + value + "'";
      o->decimals = d;
    } else {
      if (value != "on" && value != "off")
        return "--thousands wants on or off, not '" + value + "'";
      o->thousands = value == "on";
    }
  }
  return {};
}

// The file named by --config must be there: a typing error there would otherwise look like an
// empty catalogue. The file beside the program may be missing, as for the program itself.
std::string OpenConfig(const Options& o, ConfigFile* config) {
  if (!o.config) {
    *config = ConfigFile();
    return {};
  }
  // A directory opens like a file here and would read as an empty catalogue; anything but a
  // regular file (a FIFO would even block the open) is refused before it is opened.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*o.config, ec))
    return "cannot read config file '" + *o.config + "'";
  std::FILE* f = std::fopen(o.config->c_str(), "rb");
  if (!f) return "cannot read config file '" + *o.config + "'";
  std::fclose(f);
  *config = ConfigFile(*o.config);
  return {};
}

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

}  // namespace

int RunList(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, false, &o); !error.empty()) return BadUse(error);
  if (!o.positional.empty())
    return BadUse("list takes no arguments, got '" + o.positional[0] + "'");
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const ConfigSnapshot file = config.Load();
  for (int n = 1; n <= kCategoryCount; ++n) {
    std::printf("%d\t%s\n", n, ReadCategoryCaption(file, n).c_str());
    for (const Unit& u : LoadCategory(file, n).units)
      std::printf("\t%d\t%s\t%s\n", u.index, u.name.c_str(), NumberToText(u.factor).c_str());
  }
  return 0;
}

int RunConvert(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, true, &o); !error.empty()) return BadUse(error);
  if (o.positional.size() < 3)
    return BadUse("convert needs CATEGORY VALUE UNIT (see varnomel-cli --help)");
  if (o.positional.size() > 3) return BadUse("unexpected argument '" + o.positional[3] + "'");
  const std::string& categoryArg = o.positional[0];
  const std::string& value = o.positional[1];
  const std::string& unitArg = o.positional[2];

  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);
  const ConfigSnapshot file = config.Load();
  const int number = FindCategory(file, categoryArg);
  if (number == 0) return BadUse("unknown category '" + categoryArg + "'");

  const Category category = LoadCategory(file, number);
  const int typed = FindUnit(category.units, unitArg);
  if (typed == 0)
    return BadUse("category " + std::to_string(number) + " has no unit '" + unitArg + "'");

  NumberFormat format = ReadGeneralSettings(file).numberFormat();
  if (o.decimals) format.decimals = *o.decimals;
  if (o.thousands) format.thousands = *o.thousands;

  // What the page's fields show after typing: the typed field keeps the text as typed; a field
  // the conversion does not write (a temperature entry beyond the five scales) stays empty.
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
