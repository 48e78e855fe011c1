#pragma once
// Turns a left button press on a label into a call, leaving the label's own handling alone.
#include <QObject>
#include <functional>

namespace varnomel::net {

class LinkPressFilter : public QObject {
 public:
  // Installs itself on `watched`; lives as long as `owner` (which may be the watched object).
  LinkPressFilter(QObject* watched, QObject* owner, std::function<void()> onPress);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* watched_;
  std::function<void()> onPress_;
};

}  // namespace varnomel::net
