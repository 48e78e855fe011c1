#pragma once
// The two one-line tickers: one background fetch per run, then a new item every 3 seconds. A
// ticker only says what text to show; the window that shows it owns the label.
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace varnomel::net {

struct FeedUpdate;

enum class TickerKind { Messages, Adverts };

struct TickerFeed {
  std::string feedUrl;  // fetched once with a GET
  std::string linkUrl;  // opened by a click on the ticker's label
  int intervalMs = 3000;
  std::string caption;  // UTF-8; the text shown until the feed arrives
  // The build's addresses and caption for this kind of ticker.
  static TickerFeed Default(TickerKind kind);
};

class Ticker : public QObject {
  Q_OBJECT

 public:
  // Creates the ticker's timer (objectName 消息显示时钟 or 广告显示时钟), off until a feed arrives.
  Ticker(TickerKind kind, TickerFeed feed, QObject* parent = nullptr);
  ~Ticker() override;

  // Emits the caption as the first text to show.
  void showCaption();
  // Shows the caption and returns at once; the one fetch of the run then starts in a background
  // thread from the event loop: after the first paint of the ticker's window (its parent, when
  // that is a widget), at most kLatestFetchStartMs later. Later calls do nothing. Never waits
  // for the fetch, not even at destruction.
  void start();

  static constexpr int kLatestFetchStartMs = 1000;

  const std::string& linkUrl() const;
  QTimer* timer() const;

 signals:
  // Each text to show, in order: the caption, then at each tick the next item (also when it is
  // the same text as before). A ticker whose feed is rejected stays at its caption.
  void textChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct FetchReceiver;

  void fetch();
  void applyFeed(FeedUpdate update);
  void showNext();

  const TickerKind kind_;
  const TickerFeed feed_;
  QTimer* const timer_;
  std::vector<QString> items_{QString()};  // one empty item until a feed arrives
  std::size_t index_ = 0;                  // the item the next tick shows
  bool started_ = false;
  bool fetching_ = false;
  std::shared_ptr<FetchReceiver> receiver_;
};

}  // namespace varnomel::net
