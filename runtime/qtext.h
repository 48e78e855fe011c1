#pragma once
// Text between the core (UTF-8 std::string) and Qt (QString).
#include <QString>
#include <string>
#include <string_view>

namespace varnomel {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace varnomel
