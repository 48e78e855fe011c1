#pragma once
#include <QString>

namespace varnomel {

// Puts plain text on the system clipboard (the empty text included).
void SetClipboardText(const QString& text);

}  // namespace varnomel
