#include "core/config/settings.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/config/configfile.h"
#include "core/text/textops.h"

namespace varnomel {

namespace {

using G = GeneralSettings;

// Flags and choices carry no range; the layout keys' ranges are those of any page (their fit to
// the window's page is decided by PageLayoutLimits).
std::vector<SettingRow> MakeTable() {
  std::vector<SettingRow> t;
  t.push_back({kKeyRemember, SettingKind::kOnIfNumberIsOne, "0", 0, 0, {}, &G::remember, nullptr,
               nullptr, "选择框2"});
  t.push_back({kKeyLastPage, SettingKind::kInteger, "0", 0, kCategoryCount - 1, {}, nullptr,
               &G::lastPage});
  t.push_back({kKeyDecimals, SettingKind::kInteger, "0", 0, 15, {}, nullptr, &G::decimals, nullptr,
               "小数保留位数编辑框"});
  t.push_back({kKeyThousands, SettingKind::kOnIfOne, "0", 0, 0, {}, &G::thousands, nullptr,
               nullptr, "选择框1"});
  t.push_back({kKeySpan, SettingKind::kInteger, "245", 1, 10000, {}, nullptr, &G::span, nullptr,
               "跨度编辑框"});
  t.push_back({kKeyGap, SettingKind::kInteger, "20", 1, 10000, {}, nullptr, &G::gap, nullptr,
               "上下间隔编辑框"});
  t.push_back({kKeyPerColumn, SettingKind::kInteger, "17", 1, kUnitsPerCategory, {}, nullptr,
               &G::perColumn, nullptr, "每列个数编辑框"});
  // 0 is the plain look without a skin, as is any text that is no number.
  t.push_back({kKeySkin, SettingKind::kInteger, "1", 0, 3, {}, nullptr, nullptr, nullptr,
               "单选框1"});
  // Absent or unknown: fixed decimals, so that a file written before the key existed shows
  // exactly what it showed then.
  t.push_back({kKeyDisplayMode, SettingKind::kChoice, kDisplayFixedDecimals, 0, 0,
               {kDisplayFixedDecimals, kDisplaySignificantDigits}, nullptr, nullptr, &G::display,
               "数值显示方式框"});
  t.push_back({kKeyWan, SettingKind::kOnIfOne, "0", 0, 0, {}, &G::wan, nullptr, nullptr,
               "选择框5"});
  // A file from before the two switches keeps both on.
  t.push_back({kKeyOnlineMessages, SettingKind::kOnUnlessZero, "", 0, 0, {}, &G::onlineMessages,
               nullptr, nullptr, "选择框3"});
  t.push_back({kKeyFetchRates, SettingKind::kOnUnlessZero, "", 0, 0, {}, &G::fetchRates, nullptr,
               nullptr, "选择框4"});
  t.push_back({kKeyHistory, SettingKind::kOnUnlessZero, "", 0, 0, {}, &G::history, nullptr,
               nullptr, "选择框6"});
  // Read by ReadLanguageChoice (core/config/language.h); the dialog stores it only once chosen.
  t.push_back({kKeyLanguage, SettingKind::kText, ""});
  t.push_back({kKeyRatesAddress, SettingKind::kText, ""});
  t.push_back({kKeyRatesAttempt, SettingKind::kText, ""});
  return t;
}

bool IsOn(const SettingRow& setting, std::string_view text) {
  switch (setting.kind) {
    case SettingKind::kOnIfOne:
      return text == "1";
    case SettingKind::kOnIfNumberIsOne:
      return TextToInt(text) == 1;
    case SettingKind::kOnUnlessZero:
      return SwitchIsOn(text);
    default:
      return false;
  }
}

int ChoiceOf(const SettingRow& setting, std::string_view text) {
  const std::string_view trimmed = text::TrimBlanks(text);
  for (size_t i = 0; i < setting.choices.size(); ++i)
    if (setting.choices[i] && trimmed == setting.choices[i]) return static_cast<int>(i);
  return 0;
}

// The text the file holds for a key's value as GeneralSettings has it.
std::string StoredText(const SettingRow& setting, const GeneralSettings& s) {
  if (setting.flag) return s.*setting.flag ? "1" : "0";
  if (setting.number) return std::to_string(s.*setting.number);
  if (setting.mode) return setting.choices[s.*setting.mode == DisplayMode::kSignificantDigits ? 1 : 0];
  return {};
}

int CeilDivide(int a, int b) { return (a + b - 1) / b; }

// Rows that fit one above another at `gap`, and columns side by side at `span`.
int RowsThatFit(const PageRoom& r, int gap) {
  const int room = r.height - r.fieldTop - r.fieldHeight;
  return gap <= 0 || room < 0 ? (room < 0 ? 0 : INT_MAX) : room / gap + 1;
}
int Reach(const PageRoom& r) {
  return std::max(r.fieldLeft + r.fieldWidth, r.captionLeft + r.captionRoom);
}
int ColumnsThatFit(const PageRoom& r, int span) {
  const int room = r.width - Reach(r);
  return span <= 0 || room < 0 ? (room < 0 ? 0 : INT_MAX) : room / span + 1;
}

void AdjustLayout(const PageRoom& page, GeneralSettings* s) {
  const LayoutLimits bounds = PageLayoutBounds(page);
  struct Step {
    const char* key;
    int G::*value;
    IntRange LayoutLimits::*range;
    bool fromBounds;
  };
  // 每列个数 decides which distances fit; it is read first, against the widest range.
  for (const Step& step : {Step{kKeyPerColumn, &G::perColumn, &LayoutLimits::perColumn, true},
                           Step{kKeyGap, &G::gap, &LayoutLimits::gap, false},
                           Step{kKeySpan, &G::span, &LayoutLimits::span, false}}) {
    const IntRange range = step.fromBounds
                               ? bounds.*step.range
                               : PageLayoutLimits(page, s->perColumn, s->gap, s->span).*step.range;
    const int value = s->*step.value;
    if (range.contains(value)) continue;
    s->*step.value = range.nearest(value);
    auto note = std::find_if(s->adjusted.begin(), s->adjusted.end(),
                             [&](const SettingAdjustment& a) { return a.key == step.key; });
    if (note == s->adjusted.end()) {
      s->adjusted.push_back({step.key, std::to_string(value), 0, 0, 0});
      note = s->adjusted.end() - 1;
    }
    note->used = s->*step.value;
    note->minimum = range.minimum;
    note->maximum = range.maximum;
  }
  // In table order, whichever step found them.
  const auto& table = GeneralSettingTable();
  const auto place = [&](const SettingAdjustment& a) {
    return std::find_if(table.begin(), table.end(),
                        [&](const SettingRow& setting) { return a.key == setting.key; }) -
           table.begin();
  };
  std::stable_sort(s->adjusted.begin(), s->adjusted.end(),
                   [&](const SettingAdjustment& a, const SettingAdjustment& b) {
                     return place(a) < place(b);
                   });
}

}  // namespace

const std::vector<SettingRow>& GeneralSettingTable() {
  static const std::vector<SettingRow> table = MakeTable();
  return table;
}

const SettingRow& SettingOf(std::string_view key) {
  const auto& table = GeneralSettingTable();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const SettingRow& setting) { return key == setting.key; });
  return it != table.end() ? *it : table.back();
}

bool SwitchIsOn(std::string_view value) { return value.empty() || TextToNumber(value) != 0; }

int ReadSetting(const ConfigSnapshot& config, const SettingRow& setting,
                SettingAdjustment* adjusted) {
  const std::string text = ReadSettingText(config, setting);
  switch (setting.kind) {
    case SettingKind::kInteger: {
      const int read = TextToInt(text);
      const IntRange range{setting.minimum, setting.maximum};
      if (range.contains(read)) return read;
      if (adjusted) *adjusted = {setting.key, text, range.nearest(read), setting.minimum, setting.maximum};
      return range.nearest(read);
    }
    case SettingKind::kChoice:
      return ChoiceOf(setting, text);
    case SettingKind::kText:
      return 0;
    default:
      return IsOn(setting, text) ? 1 : 0;
  }
}

std::string ReadSettingText(const ConfigSnapshot& config, const SettingRow& setting) {
  return config.Read(kGeneralSection, setting.key, setting.absent);
}

GeneralSettings ReadGeneralSettings(const ConfigSnapshot& config, const PageRoom* page) {
  GeneralSettings s;
  for (const SettingRow& setting : GeneralSettingTable()) {
    SettingAdjustment note;
    const int value = ReadSetting(config, setting, &note);
    if (!note.key.empty()) s.adjusted.push_back(note);
    if (setting.flag) s.*setting.flag = value != 0;
    if (setting.number) s.*setting.number = value;
    if (setting.mode) s.*setting.mode = value == 1 ? DisplayMode::kSignificantDigits
                                             : DisplayMode::kFixedDecimals;
  }
  if (page) AdjustLayout(*page, &s);
  return s;
}

LayoutLimits PageLayoutLimits(const PageRoom& room, int perColumn, int gap, int span) {
  LayoutLimits limits;
  const int units = std::max(room.units, 1);
  const int gapMinimum = std::max(room.fieldHeight, 1);
  // The next column's field may not cover the start of this column's captions.
  const int spanMinimum = std::max({room.captionLeft + room.captionRoom - room.fieldLeft,
                                    room.fieldWidth, 1});
  const int columns = ColumnsThatFit(room, std::max(span, spanMinimum));
  limits.perColumn = {columns == 0 ? units + 1 : CeilDivide(units, std::min(columns, units)),
                      std::min(units, RowsThatFit(room, std::max(gap, gapMinimum)))};
  const int rows = std::clamp(perColumn, 1, units);
  const int height = room.height - room.fieldTop - room.fieldHeight;
  limits.gap = {gapMinimum, rows > 1 ? height / (rows - 1) : std::max(height, gapMinimum)};
  const int columnsNeeded = CeilDivide(units, rows);
  const int width = room.width - Reach(room);
  limits.span = {spanMinimum,
                 columnsNeeded > 1 ? width / (columnsNeeded - 1) : std::max(width, spanMinimum)};
  if (span < spanMinimum || gap < gapMinimum) {
    // Below their least values nothing fits, whatever the count.
    limits.perColumn.maximum = std::min(limits.perColumn.maximum, limits.perColumn.minimum - 1);
  }
  return limits;
}

LayoutLimits PageLayoutBounds(const PageRoom& room) {
  // The count is widest at the least distances; each distance is widest at the count that
  // needs the least of it.
  const LayoutLimits least = PageLayoutLimits(room, 1, 1, 1);
  const int spanMinimum = least.span.minimum, gapMinimum = least.gap.minimum;
  LayoutLimits bounds;
  bounds.perColumn = PageLayoutLimits(room, 1, gapMinimum, spanMinimum).perColumn;
  bounds.gap = PageLayoutLimits(room, bounds.perColumn.minimum, 0, 0).gap;
  bounds.span = PageLayoutLimits(room, bounds.perColumn.maximum, 0, 0).span;
  return bounds;
}

std::string ReadCategoryCaption(const ConfigSnapshot& config, int category) {
  return config.Read(kCaptionSection, UnitSectionName(category));
}

int ReadSkinStyle(const ConfigSnapshot& config) { return ReadSetting(config, SettingOf(kKeySkin)); }

SaveResult SaveOptions(ConfigFile& config, const OptionsInput& input) {
  std::vector<KeyWrite> writes;
  for (const SettingRow& setting : GeneralSettingTable()) {
    if (*setting.control == '\0') continue;  // kept by the program, not by the dialog
    if (setting.key == std::string_view(kKeySkin)) {
      // With no skin chosen (the file held none) the key is left as it is.
      if (IsSkinStyle(input.skin))
        writes.push_back({kGeneralSection, kKeySkin, std::to_string(input.skin)});
      continue;
    }
    writes.push_back({kGeneralSection, setting.key, StoredText(setting, input.settings)});
  }
  for (int n = 1; n <= kCategoryCount; ++n)
    writes.push_back({kCaptionSection, UnitSectionName(n), input.captions[n - 1]});
  if (input.language)
    writes.push_back({kGeneralSection, kKeyLanguage, LanguageChoiceText(*input.language)});
  return config.WriteKeys(writes);
}

GeneralSettings SettingsAfter(const GeneralSettings& current, const OptionsInput& input) {
  GeneralSettings s = input.settings;
  s.lastPage = current.lastPage;
  // Every value shown has been written: the file holds nothing the program could not use.
  s.adjusted.clear();
  return s;
}

SaveResult SaveLastPage(ConfigFile& config, int pageIndex) {
  return config.Write(kGeneralSection, kKeyLastPage, std::to_string(pageIndex));
}

}  // namespace varnomel
