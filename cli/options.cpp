#include "cli/options.h"

#include <algorithm>
#include <cstdio>

#include "core/config/configfile.h"
#include "core/platform/files.h"
#include "messages/savetext.h"

namespace varnomel::cli {

std::optional<std::string> Options::value(const std::string& name) const {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string ParseOptions(const Args& args, const std::vector<std::string>& known, Options* o,
                         const std::vector<std::string>& flags) {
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
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      if (haveValue) return "option '--" + name + "' takes no value";
      o->values[name].clear();
      continue;
    }
    if (std::find(known.begin(), known.end(), name) == known.end())
      return "unknown option '--" + name + "'";
    if (!haveValue) {
      if (i + 1 >= args.size()) return "option '--" + name + "' needs a value";
      value = args[++i];
    }
    if (name == "config" && value.empty()) return "option '--config' needs a file name";
    o->values[name] = value;
  }
  return {};
}

int BadUse(const std::string& message) {
  std::fprintf(stderr, "varnomel-cli: %s\n", message.c_str());
  return 2;
}

bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ParseInt(const std::string& text, int* out) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (!AllDigits(digits)) return false;
  *out = negative ? -std::stoi(digits) : std::stoi(digits);
  return true;
}

std::string OpenConfig(const Options& o, ConfigFile* config) {
  const std::optional<std::string> path = o.value("config");
  if (!path) {
    *config = ConfigFile();
    return {};
  }
  // A typing error in the name must not look like an empty catalogue. A directory opens like a
  // file here and would read as one too; anything but a regular file (a FIFO would even block the
  // open) is refused before it is opened.
  if (platform::KindOf(*path) != platform::PathKind::kRegularFile ||
      !platform::IsReadableFile(*path))
    return "cannot read config file '" + *path + "'";
  *config = ConfigFile(*path);
  return {};
}

ConfigSnapshot LoadConfig(const ConfigFile& config) {
  ConfigSnapshot snapshot = config.Load();
  if (const std::string problem = messages::LoadProblemText(snapshot); !problem.empty())
    std::fprintf(stderr, "varnomel-cli: %s\n", problem.c_str());
  return snapshot;
}

}  // namespace varnomel::cli
