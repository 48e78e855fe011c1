#pragma once
// The two one-line tickers: one background fetch per run, then a new item every 3 seconds.
#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QLabel;
class QTimer;

namespace varnomel::net {

enum class TickerKind { Messages, Adverts };

struct TickerFeed {
  std::string feedUrl;  // fetched once with a GET
  std::string linkUrl;  // opened by a click on the label
  int intervalMs = 3000;
  std::string caption;  // UTF-8; the label's text until the feed arrives
  // The build's addresses and caption for this kind of ticker.
  static TickerFeed Default(TickerKind kind);
};

class Ticker : public QObject {
 public:
  // Gives the label its initial caption (plain text, hand cursor) and makes a left button press on
  // it open the link address. Creates the ticker's timer (objectName 消息显示时钟 or 广告显示时钟).
  Ticker(TickerKind kind, QLabel* label, TickerFeed feed, QObject* parent = nullptr);
  ~Ticker() override;

  // Starts the fetch in a background thread; returns at once. Never waits at destruction.
  void start();
  void openLink() const;
  QTimer* timer() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The fixed link text of 透明标签33 and the address a click on it opens.
QString FixedLinkCaption();
void OpenMessageLink();
// Gives 透明标签33 its fixed caption (plain text, hand cursor) and opens the message link address
// on a left button press.
void InstallFixedLink(QLabel* label);

}  // namespace varnomel::net
