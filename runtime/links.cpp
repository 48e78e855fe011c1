#include "runtime/links.h"

#include <QDesktopServices>
#include <QUrl>

namespace varnomel {

void OpenLink(const std::string& url) {
  // Only web addresses: a configured or fetched text must never launch a local file or program.
  const QUrl target = QUrl::fromUserInput(QString::fromStdString(url));
  if (!target.isValid() ||
      (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
    return;
  QDesktopServices::openUrl(target);
}

}  // namespace varnomel
