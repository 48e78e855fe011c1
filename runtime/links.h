#pragma once
// Hands a web address to the desktop's default browser; does not wait and reports nothing.
#include <string>

namespace varnomel {

void OpenLink(const std::string& url);

}  // namespace varnomel
