// varnomel-cli history: the conversions the window recorded, newest first, as tab-separated
// lines (local time, category, unit, text as typed); with --clear, emptied.
#include <cstdio>
#include <ctime>
#include <string>

#include "cli/lines.h"
#include "cli/options.h"
#include "core/config/configfile.h"
#include "core/config/history.h"
#include "core/config/settings.h"
#include "core/platform/clock.h"

namespace varnomel::cli {

namespace {

std::string TimeText(std::int64_t seconds) {
  const std::tm t = platform::LocalTime(static_cast<std::time_t>(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  return text;
}

}  // namespace

int RunHistory(const Args& args) {
  Options o;
  if (std::string error = ParseOptions(args, {"config"}, &o, {"clear"}); !error.empty())
    return BadUse(error);
  if (!o.positional.empty())
    return BadUse("history takes no arguments, got '" + o.positional[0] + "'");
  ConfigFile config;
  if (std::string error = OpenConfig(o, &config); !error.empty()) return BadUse(error);

  const std::string path = HistoryPathFor(config);
  if (path.empty()) {
    std::fputs(
        "varnomel-cli: no config.dat is in use, so the program keeps its history in memory "
        "only\n",
        stderr);
    return 0;
  }
  History history(path);
  if (o.has("clear")) {
    history.clear();
    if (history.fault() == HistoryFault::kNone) return 0;
    std::fprintf(stderr, "varnomel-cli: %s could not be %s\n", path.c_str(),
                 history.fault() == HistoryFault::kUnreadable ? "read" : "removed");
    return 1;
  }
  history.load();
  if (history.fault() == HistoryFault::kUnreadable) {
    std::fprintf(stderr, "varnomel-cli: %s could not be read\n", path.c_str());
    return 1;
  }
  const ConfigSnapshot file = LoadConfig(config);
  LineWriter out;
  const auto& entries = history.entries();
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    std::string caption = ReadCategoryCaption(file, e->category);
    if (caption.empty()) caption = UnitSectionName(e->category);
    out.add(TimeText(e->time) + "\t" + caption + "\t" + e->unitName + "\t" + e->text);
  }
  out.flush();
  for (const int line : history.damagedLines())
    std::fprintf(stderr, "varnomel-cli: %s line %d is damaged and was skipped\n", path.c_str(),
                 line);
  return history.damagedLines().empty() ? 0 : 1;
}

}  // namespace varnomel::cli
