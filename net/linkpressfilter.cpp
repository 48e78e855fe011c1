#include "net/linkpressfilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <utility>

namespace varnomel::net {

LinkPressFilter::LinkPressFilter(QObject* watched, QObject* owner, std::function<void()> onPress)
    : QObject(owner), watched_(watched), onPress_(std::move(onPress)) {
  watched->installEventFilter(this);
}

bool LinkPressFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && onPress_)
    onPress_();
  return QObject::eventFilter(watched, event);
}

}  // namespace varnomel::net
