#include "net/ticker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/text/gbk.h"
#include "net/feed.h"
#include "net/httprequest.h"
#include "productconfig.h"

namespace varnomel::net {

// All that a fetch thread holds of its ticker. The ticker clears `ticker` when it is destroyed,
// under `mutex`, so a late fetch posts nothing; and since the thread holds no Qt object of the
// ticker's, nothing of the ticker is ever released on the fetch thread.
struct Ticker::FetchReceiver {
  std::mutex mutex;
  Ticker* ticker = nullptr;

  // On the fetch thread: hands an accepted feed to the ticker's own thread, if the ticker lives.
  void post(FeedUpdate update) {
    std::lock_guard lock(mutex);
    if (!ticker) return;
    // Qt drops the posted call when the ticker is destroyed before it runs.
    Ticker* const target = ticker;
    QMetaObject::invokeMethod(
        target,
        [target, update = std::move(update)]() mutable { target->applyFeed(std::move(update)); },
        Qt::QueuedConnection);
  }
};

namespace {

std::string_view MarkerOf(TickerKind kind) {
  return kind == TickerKind::Messages ? kMessageMarker : kAdvertMarker;
}

}  // namespace

TickerFeed TickerFeed::Default(TickerKind kind) {
  if (kind == TickerKind::Messages)
    return {VARNOMEL_MESSAGE_FEED_URL, VARNOMEL_MESSAGE_LINK_URL, 3000, VARNOMEL_MESSAGE_CAPTION};
  return {VARNOMEL_ADVERT_FEED_URL, VARNOMEL_ADVERT_LINK_URL, 3000, VARNOMEL_ADVERT_CAPTION};
}

Ticker::Ticker(TickerKind kind, TickerFeed feed, QObject* parent)
    : QObject(parent),
      kind_(kind),
      feed_(std::move(feed)),
      timer_(new QTimer(this)),
      receiver_(std::make_shared<FetchReceiver>()) {
  receiver_->ticker = this;
  timer_->setObjectName(kind == TickerKind::Messages ? QStringLiteral("消息显示时钟")
                                                     : QStringLiteral("广告显示时钟"));
  connect(timer_, &QTimer::timeout, this, &Ticker::showNext);
}

Ticker::~Ticker() {
  std::lock_guard lock(receiver_->mutex);
  receiver_->ticker = nullptr;
}

// The product's default captions are translated like the program's texts ("Product" context, see
// runtime/translation.cpp); a caption set at configure time to another text shows as it is.
void Ticker::showCaption() {
  emit textChanged(QCoreApplication::translate("Product", feed_.caption.c_str()));
}

void Ticker::start() {
  if (started_) return;
  started_ = true;
  showCaption();
  // The first request loads the HTTP library (and the TLS libraries it brings), which must not
  // delay the window's first paint: the fetch begins from the event loop once the window that
  // shows the ticker (its parent) has been painted, and a moment later at the latest.
  QObject* window = parent();
  if (window && window->isWidgetType()) {
    window->installEventFilter(this);
    QTimer::singleShot(kLatestFetchStartMs, this, &Ticker::fetch);
  } else {
    QTimer::singleShot(0, this, &Ticker::fetch);
  }
}

bool Ticker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    QTimer::singleShot(0, this, &Ticker::fetch);  // once this paint has been drawn and sent
  }
  return QObject::eventFilter(watched, event);
}

void Ticker::fetch() {
  if (fetching_) return;
  fetching_ = true;
  if (parent()) parent()->removeEventFilter(this);
  HttpRequest request;
  request.address = feed_.feedUrl;
  // Only the marker and the payload are used. A "|" that came only after them would merely turn
  // the one-item case into a split with one piece, the same list.
  request.bodyLimit = kFeedBodyBytes;
  StartHttpRequest(std::move(request), [receiver = receiver_,
                                        marker = MarkerOf(kind_)](std::optional<HttpReply> reply) {
    if (!reply) return;
    FeedUpdate update = ParseFeedBody(reply->body, marker);
    if (update.kind != FeedUpdate::Kind::Rejected) receiver->post(std::move(update));
  });
}

const std::string& Ticker::linkUrl() const { return feed_.linkUrl; }

QTimer* Ticker::timer() const { return timer_; }

// On the ticker's thread once the fetch has succeeded: fill the list, then start rotating with
// a first tick at once.
void Ticker::applyFeed(FeedUpdate update) {
  std::vector<QString> items;
  items.reserve(update.items.size());
  for (const std::string& item : update.items)
    items.push_back(QString::fromStdString(GbkToUtf8(item)));
  if (update.kind == FeedUpdate::Kind::ReplaceFirst) {
    if (items_.empty()) items_.emplace_back();
    items_[0] = std::move(items.front());
  } else {
    items_ = std::move(items);
  }
  timer_->start(1);
}

// The tick: the next item is shown; after the last one the first item is shown again and stays
// for two ticks. An empty list shows nothing.
void Ticker::showNext() {
  timer_->setInterval(feed_.intervalMs);
  const std::size_t count = items_.size();
  if (count == 0) return;
  if (index_ < count) {
    emit textChanged(items_[index_]);
    ++index_;
  } else {
    index_ = 0;
    emit textChanged(items_[0]);
  }
}

}  // namespace varnomel::net
