#include "core/config/settings.h"

#include <string>
#include <vector>

#include "core/config/configfile.h"

namespace varnomel {

bool SwitchIsOn(std::string_view value) { return value.empty() || TextToNumber(value) != 0; }

GeneralSettings ReadGeneralSettings(const ConfigSnapshot& config) {
  GeneralSettings s;
  s.remember = TextToInt(config.Read(kGeneralSection, kKeyRemember, "0")) == 1;
  s.lastPage = TextToInt(config.Read(kGeneralSection, kKeyLastPage, "0"));
  s.decimals = TextToInt(config.Read(kGeneralSection, kKeyDecimals));
  // Compared as text: "01", "1.0" and "yes" all leave the separators off.
  s.thousands = config.Read(kGeneralSection, kKeyThousands, "0") == "1";
  s.span = TextToInt(config.Read(kGeneralSection, kKeySpan));
  s.gap = TextToInt(config.Read(kGeneralSection, kKeyGap));
  s.perColumn = TextToInt(config.Read(kGeneralSection, kKeyPerColumn));
  s.display = config.Read(kGeneralSection, kKeyDisplayMode) == kDisplaySignificantDigits
                  ? DisplayMode::kSignificantDigits
                  : DisplayMode::kFixedDecimals;
  s.onlineMessages = SwitchIsOn(config.Read(kGeneralSection, kKeyOnlineMessages));
  s.fetchRates = SwitchIsOn(config.Read(kGeneralSection, kKeyFetchRates));
  return s;
}

std::string ReadCategoryCaption(const ConfigSnapshot& config, int category) {
  return config.Read(kCaptionSection, UnitSectionName(category));
}

int ReadSkinStyle(const ConfigSnapshot& config) {
  return TextToInt(config.Read(kGeneralSection, kKeySkin, "1"));
}

SaveResult SaveOptions(ConfigFile& config, const OptionsInput& input) {
  // The order of the keys is the order a new file lists them in.
  std::vector<KeyWrite> writes;
  writes.push_back({kGeneralSection, kKeyThousands, input.thousands ? "1" : "0"});
  writes.push_back({kGeneralSection, kKeyRemember, input.remember ? "1" : "0"});
  if (IsSkinStyle(input.skin))
    writes.push_back({kGeneralSection, kKeySkin, std::to_string(input.skin)});
  for (int n = 1; n <= kCategoryCount; ++n)
    writes.push_back({kCaptionSection, UnitSectionName(n), input.captions[n - 1]});
  writes.push_back({kGeneralSection, kKeySpan, input.span});
  writes.push_back({kGeneralSection, kKeyGap, input.gap});
  writes.push_back({kGeneralSection, kKeyPerColumn, input.perColumn});
  writes.push_back({kGeneralSection, kKeyDecimals, input.decimals});
  writes.push_back({kGeneralSection, kKeyDisplayMode,
                    input.display == DisplayMode::kSignificantDigits ? kDisplaySignificantDigits
                                                                     : kDisplayFixedDecimals});
  writes.push_back({kGeneralSection, kKeyOnlineMessages, input.onlineMessages ? "1" : "0"});
  writes.push_back({kGeneralSection, kKeyFetchRates, input.fetchRates ? "1" : "0"});
  if (input.language)
    writes.push_back({kGeneralSection, kKeyLanguage, LanguageChoiceText(*input.language)});
  return config.WriteKeys(writes);
}

GeneralSettings SettingsAfter(const GeneralSettings& current, const OptionsInput& input) {
  GeneralSettings s = current;
  s.span = TextToInt(input.span);
  s.gap = TextToInt(input.gap);
  s.perColumn = TextToInt(input.perColumn);
  s.decimals = TextToInt(input.decimals);
  s.thousands = input.thousands;
  s.remember = input.remember;
  s.display = input.display;
  s.onlineMessages = input.onlineMessages;
  s.fetchRates = input.fetchRates;
  return s;
}

SaveResult SaveLastPage(ConfigFile& config, int pageIndex) {
  return config.Write(kGeneralSection, kKeyLastPage, std::to_string(pageIndex));
}

}  // namespace varnomel
