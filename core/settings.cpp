#include "core/settings.h"

#include <string>

#include "core/configfile.h"

namespace varnomel {

GeneralSettings ReadGeneralSettings(const ConfigFile& config) {
  GeneralSettings s;
  s.remember = TextToInt(config.Read(kGeneralSection, kKeyRemember, "0"));
  s.lastPage = TextToInt(config.Read(kGeneralSection, kKeyLastPage, "0"));
  s.decimals = TextToInt(config.Read(kGeneralSection, kKeyDecimals));
  // Compared as text: "01", "1.0" and "yes" all leave the separators off.
  s.thousands = config.Read(kGeneralSection, kKeyThousands, "0") == "1";
  s.span = TextToInt(config.Read(kGeneralSection, kKeySpan));
  s.gap = TextToInt(config.Read(kGeneralSection, kKeyGap));
  s.perColumn = TextToInt(config.Read(kGeneralSection, kKeyPerColumn));
  return s;
}

std::string ReadCategoryCaption(const ConfigFile& config, int category) {
  return config.Read(kCaptionSection, "unit" + std::to_string(category));
}

int ReadSkinStyle(const ConfigFile& config) {
  return TextToInt(config.Read(kGeneralSection, kKeySkin, "1"));
}

}  // namespace varnomel
