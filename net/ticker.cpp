#include "net/ticker.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gbk.h"
#include "net/feed.h"
#include "net/httprequest.h"
#include "net/linkpressfilter.h"
#include "net/startthread.h"
#include "productconfig.h"
#include "runtime/links.h"

namespace varnomel::net {

namespace {

struct TickerState {
  // Fixed before the fetch starts.
  TickerKind kind = TickerKind::Messages;
  TickerFeed feed;

  // UI thread only.
  QPointer<QLabel> label;
  QTimer* timer = nullptr;
  std::vector<QString> items{QString()};  // one empty item until a feed arrives
  std::size_t index = 0;                  // the item the next tick shows
  bool started = false;
};

// All that a fetch thread shares with its ticker. The ticker clears `receiver` when it is
// destroyed, under `mutex`, so a late fetch posts nothing; and since the thread holds no Qt
// object of the ticker's, nothing of the UI is ever released on the fetch thread.
struct FetchHandoff {
  std::mutex mutex;
  Ticker* receiver = nullptr;
  TickerState* state = nullptr;  // valid while receiver is set; used on the UI thread only
};

struct DecodedUpdate {
  FeedUpdate::Kind kind = FeedUpdate::Kind::Rejected;
  std::vector<QString> items;
};

DecodedUpdate Decode(FeedUpdate update) {
  DecodedUpdate decoded;
  decoded.kind = update.kind;
  decoded.items.reserve(update.items.size());
  for (const std::string& item : update.items)
    decoded.items.push_back(QString::fromStdString(GbkToUtf8(item)));
  return decoded;
}

// The tick handler of both timers: the caption becomes the next item; after the last one the
// first item is shown again and stays for two ticks.
void ShowNext(TickerState& state) {
  state.timer->setInterval(state.feed.intervalMs);
  const std::size_t count = state.items.size();
  if (count == 0) return;
  QString caption;
  if (state.index < count) {
    caption = state.items[state.index];
    ++state.index;
  } else {
    state.index = 0;
    caption = state.items[0];
  }
  if (state.label) state.label->setText(caption);
}

void ShowNextMessage(TickerState& state) { ShowNext(state); }
void ShowNextAdvert(TickerState& state) { ShowNext(state); }

// Runs on the UI thread once the fetch has succeeded: fill the list, then start rotating.
void ApplyFeed(TickerState& state, DecodedUpdate update) {
  if (update.kind == FeedUpdate::Kind::ReplaceFirst) {
    if (state.items.empty()) state.items.emplace_back();
    state.items[0] = std::move(update.items.front());
  } else {
    state.items = std::move(update.items);
  }
  state.timer->start(1);
}

void FetchFeed(const std::shared_ptr<FetchHandoff>& handoff, const std::string& feedUrl,
               std::string_view marker) {
  HttpRequest request;
  request.address = feedUrl;
  // Only the marker and the payload are used. A "|" that came only after them would merely turn
  // the one-item case into a split with one piece, the same list.
  request.bodyLimit = kFeedBodyBytes;
  const std::string body = RunHttpRequest(request);
  FeedUpdate update = ParseFeedBody(body, marker);
  if (update.kind == FeedUpdate::Kind::Rejected) return;
  DecodedUpdate decoded = Decode(std::move(update));

  std::lock_guard lock(handoff->mutex);
  if (!handoff->receiver) return;
  // Delivered only while the receiver lives (Qt drops the posted call when it is destroyed), and
  // the state lives as long as the receiver.
  TickerState* const state = handoff->state;
  QMetaObject::invokeMethod(
      handoff->receiver,
      [state, decoded = std::move(decoded)]() mutable { ApplyFeed(*state, std::move(decoded)); },
      Qt::QueuedConnection);
}

void FetchMessages(const std::shared_ptr<FetchHandoff>& handoff, const std::string& url) {
  FetchFeed(handoff, url, kMessageMarker);
}

void FetchAdverts(const std::shared_ptr<FetchHandoff>& handoff, const std::string& url) {
  FetchFeed(handoff, url, kAdvertMarker);
}

}  // namespace

struct Ticker::State : TickerState {
  std::shared_ptr<FetchHandoff> handoff = std::make_shared<FetchHandoff>();
};

TickerFeed TickerFeed::Default(TickerKind kind) {
  if (kind == TickerKind::Messages)
    return {VARNOMEL_MESSAGE_FEED_URL, VARNOMEL_MESSAGE_LINK_URL, 3000, VARNOMEL_MESSAGE_CAPTION};
  return {VARNOMEL_ADVERT_FEED_URL, VARNOMEL_ADVERT_LINK_URL, 3000, VARNOMEL_ADVERT_CAPTION};
}

Ticker::Ticker(TickerKind kind, QLabel* label, TickerFeed feed, QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()) {
  state_->kind = kind;
  state_->feed = std::move(feed);
  state_->label = label;
  state_->handoff->receiver = this;
  state_->handoff->state = state_.get();

  state_->timer = new QTimer(this);
  state_->timer->setObjectName(kind == TickerKind::Messages ? QStringLiteral("消息显示时钟")
                                                            : QStringLiteral("广告显示时钟"));
  TickerState* const state = state_.get();
  connect(state_->timer, &QTimer::timeout, this, [state] {
    if (state->kind == TickerKind::Messages)
      ShowNextMessage(*state);
    else
      ShowNextAdvert(*state);
  });

  if (label) {
    label->setTextFormat(Qt::PlainText);  // feed texts are never markup
    label->setCursor(Qt::PointingHandCursor);
    label->setText(QString::fromStdString(state_->feed.caption));
    new LinkPressFilter(label, this, [this] { openLink(); });
  }
}

Ticker::~Ticker() {
  std::lock_guard lock(state_->handoff->mutex);
  state_->handoff->receiver = nullptr;
  state_->handoff->state = nullptr;
}

void Ticker::start() {
  if (state_->started) return;
  state_->started = true;
  const TickerKind kind = state_->kind;
  const std::string url = state_->feed.feedUrl;
  StartThread([handoff = state_->handoff, kind, url] {
    if (kind == TickerKind::Messages)
      FetchMessages(handoff, url);
    else
      FetchAdverts(handoff, url);
  });
}

void Ticker::openLink() const { OpenLink(state_->feed.linkUrl); }

QTimer* Ticker::timer() const { return state_->timer; }

QString FixedLinkCaption() { return QString::fromUtf8(VARNOMEL_LINK_CAPTION); }

void OpenMessageLink() { OpenLink(VARNOMEL_MESSAGE_LINK_URL); }

void InstallFixedLink(QLabel* label) {
  label->setTextFormat(Qt::PlainText);
  label->setCursor(Qt::PointingHandCursor);
  label->setText(FixedLinkCaption());
  new LinkPressFilter(label, label, [] { OpenMessageLink(); });
}

}  // namespace varnomel::net
