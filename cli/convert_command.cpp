// varnomel-cli convert: what the fields of a category page show after a quantity is typed into
// one of them, for one quantity or for a column of them on standard input; the quantity is read
// as a field reads it (5尺3寸, 1.5万, 98.6°F). Reads config.dat (and for the currencies the rates
// cached beside it), never writes either.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/lines.h"
#include "cli/options.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/categorysource.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "core/text/numbertext.h"
#include "core/text/quantity.h"
#include "core/text/textops.h"
#include "messages/quantitytext.h"
#include "messages/ratescheck.h"

namespace varnomel::cli {

namespace {

// Every category's units, for the words of a quantity, and their captions.
struct Catalogue {
  const ConfigSnapshot* file = nullptr;
  const CategorySource* source = nullptr;
  UnitLexicon lexicon;
  messages::CaptionOf captionOf() const {
    return [this](int n) { return ReadCategoryCaption(*file, n); };
  }
};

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

// A unit of the category by its name, a currency by its code, or either by its global unit index;
// else by any word a field reads for it (公里, km, 尺).
int FindUnit(const UnitLexicon& lexicon, const Category& category, const std::string& arg) {
  const std::vector<Unit>& units = category.units;
  for (const Unit& u : units)
    if (u.name == arg) return u.index;
  for (const Unit& u : units)
    if (text::EqualsNoCase(text::TrimBlanks(u.name), text::TrimBlanks(arg))) return u.index;
  for (const Unit& u : units)
    if (!u.symbol.empty() && text::EqualsNoCase(u.symbol, text::TrimBlanks(arg))) return u.index;
  if (AllDigits(arg)) {
    const int k = std::stoi(arg);
    for (const Unit& u : units)
      if (u.index == k) return k;
  }
  const int named = lexicon.unitNamed(category.number, text::TrimBlanks(arg));
  return category.unit(named) ? named : 0;
}

// An on|off option over the file's own setting. Returns an error message.
std::string ReadSwitch(const Options& o, const std::string& name, bool* on) {
  if (const auto value = o.value(name)) {
    if (*value != "on" && *value != "off")
      return "--" + name + " wants on or off, not '" + *value + "'";
    *on = *value == "on";
  }
  return {};
}

// --decimals, --thousands, --display (or its older form --significant on|off) and --wan over
// the file's own settings, each checked by the settings table's own range. Returns an error
// message.
std::string ReadFormat(const Options& o, NumberFormat* format) {
  if (const auto decimals = o.value("decimals")) {
    const SettingRow& setting = SettingOf(kKeyDecimals);
    if (!ParseInt(*decimals, &format->decimals) || format->decimals < setting.minimum ||
        format->decimals > setting.maximum)
      return "--decimals wants a whole number from " + std::to_string(setting.minimum) + " to " +
             std::to_string(setting.maximum) + ", not '" + *decimals + "'";
  }
  if (std::string error = ReadSwitch(o, "thousands", &format->thousands); !error.empty())
    return error;
  if (o.has("display") && o.has("significant"))
    return "--display and --significant say the same; give one of them";
  if (const auto display = o.value("display")) {
    if (*display != "significant" && *display != "fixed")
      return "--display wants significant or fixed, not '" + *display + "'";
    format->mode =
        *display == "significant" ? DisplayMode::kSignificantDigits : DisplayMode::kFixedDecimals;
  }
  bool significant = format->mode == DisplayMode::kSignificantDigits;
  if (std::string error = ReadSwitch(o, "significant", &significant); !error.empty()) return error;
  format->mode = significant ? DisplayMode::kSignificantDigits : DisplayMode::kFixedDecimals;
  return ReadSwitch(o, "wan", &format->wan);
}

// The text read as a field of `typed` reads it: its value, or the reason it is no quantity (an
// incomplete one is none either). Returns an error message naming the text.
std::string ReadValue(const Catalogue& catalogue, const Category& category, int typed,
                      std::string_view text, double* value) {
  // An empty field reads as 0; an empty argument or line is more likely a value left out.
  if (text::IsBlank(text)) return "'" + std::string(text) + "' is no value";
  const QuantityReading r = ReadQuantity(text, category, typed, catalogue.lexicon);
  if (r.state == QuantityState::kRead) {
    *value = r.value;
    return {};
  }
  // "5." is a value on the command line, as it has always been.
  if (r.state == QuantityState::kIncomplete && ReadFieldNumber(text, value) &&
      text.find_first_of("0123456789") != std::string_view::npos)
    return {};
  if (r.state == QuantityState::kIncomplete)
    return "'" + std::string(text) + "' is not a whole quantity: something is still to come";
  return "'" + std::string(text) + "' does not read: " +
         messages::QuantityRefusalText(r.refusal, category.number, catalogue.captionOf());
}

// What every field shows after `value` is typed into the field of `typed`, in key order: the
// typed field keeps the text as typed; a field the conversion does not write (an entry among
// temperature scales that is no scale) stays empty. Calls `shown(unit, text)` for each unit.
template <typename F>
void ShowFields(const Category& category, int typed, std::string_view value,
                const FieldTexts& results, F shown) {
  auto next = results.begin();
  for (const Unit& u : category.units) {
    std::string_view text;
    if (u.index == typed) {
      text = value;
    } else if (next != results.end() && next->first == u.index) {
      text = next->second;
      ++next;
    }
    shown(u, text);
  }
}

// convert CATEGORY - UNIT: one value per line of standard input, one line of tab-separated texts
// per value. A bad line is reported with its number and left out; the others go on.
int ConvertLines(const Catalogue& catalogue, const Category& category, int typed,
                 NumberFormat format, bool header) {
  LineWriter out;
  std::string line;
  if (header) {
    for (const Unit& u : category.units) line += "\t" + u.name;
    out.add(line);
  }
  Converter converter;
  long number = 0;
  bool bad = false;
  const bool read = ForEachInputLine([&](std::optional<std::string_view> given) {
    ++number;
    const std::string_view value = given ? *given : std::string_view();
    double read = 0;
    std::string error = given ? ReadValue(catalogue, category, typed, value, &read)
                              : std::string("the line is too long");
    if (!error.empty()) {
      // What went to standard output so far goes first, so the report sits near its line.
      out.flush();
      std::fprintf(stderr, "varnomel-cli: line %ld: %s\n", number, error.c_str());
      bad = true;
      return;
    }
    line.assign(value);
    ShowFields(category, typed, value, converter.convertValue(category, typed, read, format),
               [&](const Unit&, std::string_view text) {
                 line.push_back('\t');
                 line.append(text);
               });
    out.add(line);
  });
  out.flush();
  std::fflush(stdout);
  if (!read) {
    std::fputs("varnomel-cli: standard input could not be read\n", stderr);
    return 1;
  }
  return bad ? 1 : 0;
}

// The category's units; the currencies with the rates cached beside config.dat, their date (and
// age, when old) going to standard error. No rates: says so and gives false.
bool LoadUnits(const ConfigFile& config, const CategorySource& source, int number,
               Category* category) {
  if (source.origin(number) != UnitOrigin::kRates) {
    *category = source.load(number, ReferenceRates{});
    return true;
  }
  const std::string cachePath = RatesCachePath(config.path());
  const std::string today = TodayDate();
  RatesCheck check;
  const ReferenceRates rates = LoadCachedRates(cachePath, today, &check);
  if (rates.empty()) {
    std::fprintf(stderr, "varnomel-cli: %s; varnomel-cli rates --update fetches them\n",
                 messages::RatesCheckText(check).c_str());
    return false;
  }
  const RatesStatus status = DescribeRates(rates, today);
  const std::string stale = messages::RatesStaleText(status);
  std::fprintf(stderr, "%s%s%s\n", messages::RatesDateLine(status).c_str(),
               stale.empty() ? "" : " ", stale.c_str());
  *category = source.load(number, rates);
  return true;
}

}  // namespace

namespace {

// The words of every category: the file's units and the currencies, those of the cached rates or
// without any the ones the window lists (which then convert nothing, and say so).
void FillLexicon(const ConfigFile& config, const CategorySource& source, UnitLexicon* lexicon) {
  std::optional<ReferenceRates> rates;
  const auto cached = [&]() -> const ReferenceRates& {
    if (!rates) rates = LoadCachedRates(RatesCachePath(config.path()), TodayDate());
    return *rates;
  };
  for (int n = 1; n <= kCategoryCount; ++n) lexicon->setUnits(source.load(n, cached));
}

// convert QUANTITY [UNIT]: the category is the one the quantity's units belong to.
int ConvertQuantity(const ConfigFile& config, const Catalogue& catalogue, const Options& o,
                    NumberFormat format) {
  const std::string& value = o.positional[0];
  const std::string unitArg = o.positional.size() > 1 ? o.positional[1] : std::string();
  std::vector<int> fits = QuantityCategories(value, catalogue.lexicon);
  if (!unitArg.empty())
    std::erase_if(fits, [&](int n) {
      return FindUnit(catalogue.lexicon, *catalogue.lexicon.category(n), unitArg) == 0;
    });
  if (fits.size() != 1) {
    std::string names;
    for (int n : fits) names += (names.empty() ? "" : ", ") + ReadCategoryCaption(*catalogue.file, n);
    if (fits.empty())
      return BadUse("'" + value + "' names no unit of one category" +
                    (unitArg.empty() ? "" : " that has '" + unitArg + "'") +
                    "; give it: convert CATEGORY VALUE UNIT");
    return BadUse("'" + value + "' fits several categories: " + names +
                  "; give one: convert CATEGORY VALUE UNIT");
  }
  Category category;
  if (!LoadUnits(config, *catalogue.source, fits.front(), &category)) return 1;
  const QuantityReading r =
      ReadQuantity(value, category, category.units.front().index, catalogue.lexicon);
  double read = 0;
  if (std::string error = ReadValue(catalogue, category, r.sourceUnit, value, &read);
      !error.empty())
    return BadUse(error);
  Converter converter;
  converter.convertValue(category, r.sourceUnit, read, format);
  const FieldTexts texts = converter.texts(category, format);
  const int wanted = unitArg.empty() ? 0 : FindUnit(catalogue.lexicon, category, unitArg);
  for (const auto& [index, text] : texts)
    if (wanted == 0 || index == wanted)
      std::printf("%s\t%s\n", category.unit(index)->name.c_str(), text.c_str());
  return 0;
}

}  // namespace

int RunConvert(const Args& args) {
  Options o;
  if (std::string error =
          ParseOptions(args, {"config", "decimals", "thousands", "display", "significant", "wan"},
                       &o, {"header"});
      !error.empty())
    return BadUse(error);
  if (o.positional.empty())
    return BadUse("convert needs CATEGORY VALUE UNIT or QUANTITY [UNIT] (see varnomel-cli --help)");
  if (o.positional.size() > 3) return BadUse("unexpected argument '" + o.positional[3] + "'");
  const bool lines = o.positional.size() == 3 && o.positional[1] == "-";
  if (!lines && o.has("header")) return BadUse("--header goes with the value - (one value per line)");

  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);
  const ConfigSnapshot file = LoadConfig(config);
  NumberFormat format = ReadGeneralSettings(file).numberFormat();
  if (std::string error = ReadFormat(o, &format); !error.empty()) return BadUse(error);
  const CategorySource source(file);
  Catalogue catalogue;
  catalogue.file = &file;
  catalogue.source = &source;
  FillLexicon(config, source, &catalogue.lexicon);
  if (o.positional.size() < 3) return ConvertQuantity(config, catalogue, o, format);

  const std::string& categoryArg = o.positional[0];
  const std::string& value = o.positional[1];
  const std::string& unitArg = o.positional[2];
  const int number = FindCategory(file, categoryArg);
  if (number == 0) return BadUse("unknown category '" + categoryArg + "'");
  Category category;
  if (!LoadUnits(config, source, number, &category)) return 1;
  const int typed = FindUnit(catalogue.lexicon, category, unitArg);
  if (typed == 0)
    return BadUse("category " + std::to_string(number) + " has no unit '" + unitArg + "'");
  if (lines) return ConvertLines(catalogue, category, typed, format, o.has("header"));

  double read = 0;
  if (std::string error = ReadValue(catalogue, category, typed, value, &read); !error.empty())
    return BadUse(error);
  Converter converter;
  ShowFields(category, typed, value, converter.convertValue(category, typed, read, format),
             [](const Unit& u, std::string_view text) {
               std::printf("%s\t%.*s\n", u.name.c_str(), static_cast<int>(text.size()),
                           text.data());
             });
  return 0;
}

}  // namespace varnomel::cli
