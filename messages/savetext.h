#pragma once
// What the windows and varnomel-cli say about a save of config.dat and about a load that gave
// nothing although the file is there.
#include <string>

#include "core/config/configfile.h"
#include "core/config/saveresult.h"

namespace varnomel::messages {

// The reason in a sentence for the user, naming the file, the folder, the row or the
// character; empty for a save that succeeded.
std::string SaveFailureText(const SaveResult& result);
// What the user is told once after a successful save that turned the file UTF-8; else empty.
std::string SaveNoticeText(const SaveResult& result);

// A load that gave nothing although the file is there: a file too large or not to be read, or a
// link to a file that is missing, each left untouched (the program then runs on its defaults).
// Empty for any other load.
std::string LoadProblemText(const ConfigSnapshot& snapshot);

}  // namespace varnomel::messages
