#pragma once
// What the commands share: their options, the one way they report bad use, and opening the
// config.dat they read.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace varnomel {
class ConfigFile;
class ConfigSnapshot;
}  // namespace varnomel

namespace varnomel::cli {

struct Options {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // option name without "--" -> its value

  std::optional<std::string> value(const std::string& name) const;
  bool has(const std::string& name) const { return values.count(name) != 0; }
};

// Options may stand anywhere, as "--name VALUE" or "--name=VALUE", or as "--name" alone for the
// `flags`, which take no value (their value is then empty); "--" ends them (so a value such as
// "--5" can still be given). Only the `known` names and the flags are accepted. Returns an error
// message, empty when all is well.
std::string ParseOptions(const Args& args, const std::vector<std::string>& known, Options* o,
                         const std::vector<std::string>& flags = {});

// Prints "varnomel-cli: MESSAGE" on standard error; returns the status of bad use, 2.
int BadUse(const std::string& message);

// Digits only, at most nine of them.
bool AllDigits(const std::string& text);
// An integer as a user types it: an optional "-" and digits, nothing else.
bool ParseInt(const std::string& text, int* out);

// The file named by --config, which must be a readable regular file, or else the program's own
// (ProgramConfigLocation: it may be missing, as for the program itself). Returns an error message.
std::string OpenConfig(const Options& o, ConfigFile* config);
// config.Load(), and on standard error what the program would show of it (a file too large).
ConfigSnapshot LoadConfig(const ConfigFile& config);

}  // namespace varnomel::cli
