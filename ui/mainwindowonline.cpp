#include "ui/mainwindow.h"

// The main window's online parts: the two tickers and the currency rates.
#include <QApplication>
#include <QTimer>

#include "core/catalogue/categorysource.h"
#include "net/ratesfetch.h"
#include "runtime/links.h"
#include "ui/categorypages.h"
#include "ui/widgets.h"

namespace varnomel::ui {

void MainWindow::startTickers() {
  if (!settings_.onlineMessages) return;
  if (!messageTicker_)
    messageTicker_ = startTicker(net::TickerKind::Messages, options_.messages, messageLabel_);
  if (!advertTicker_)
    advertTicker_ = startTicker(net::TickerKind::Adverts, options_.adverts, advertLabel_);
}

void MainWindow::stopTickers() {
  // A fetch still under way finds its ticker gone and shows nothing.
  delete messageTicker_;
  messageTicker_ = nullptr;
  delete advertTicker_;
  advertTicker_ = nullptr;
  messageLabel_->setElidedText(QString());
  advertLabel_->setElidedText(QString());
}

net::Ticker* MainWindow::startTicker(net::TickerKind kind, const net::TickerFeed& feed,
                                     ClickableLabel* label) {
  auto* ticker = new net::Ticker(kind, feed, this);
  connect(ticker, &net::Ticker::textChanged, label, &TransparentLabel::setElidedText);
  connect(label, &ClickableLabel::clicked, ticker, [ticker] { OpenLink(ticker->linkUrl()); });
  if (options_.startTickers)
    ticker->start();
  else
    ticker->showCaption();
  return ticker;
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // From the event loop, once this paint has been drawn and sent to the screen.
    QTimer::singleShot(0, this, &MainWindow::startRatesFetch);
  }
  return QWidget::event(event);
}

void MainWindow::startRatesFetch() {
  if (!options_.fetchRates || !settings_.fetchRates) return;
  if (CategorySource(config_.Load()).currencies() == 0) return;
  if (!ratesFetch_) {
    ratesFetch_ = new net::RatesFetch(config_.path(), this);
    connect(ratesFetch_, &net::RatesFetch::finished, this, &MainWindow::takeRates);
  }
  ratesFetch_->startIfDue();
}

void MainWindow::takeRates(const RatesUpdate& update) {
  const bool changed = !ratesRead_ || update.rates != rates_;
  rates_ = update.rates;
  ratesRead_ = true;
  ratesCheck_ = update.check;
  const int currencies = CategorySource(config_.Load()).currencies();
  if (currencies == 0) return;
  if (!changed) {
    showRatesStatus(currencies);
    return;
  }
  // New rates build the page anew; the focus stays where it is unless it was in that page.
  const QWidget* page = pages_->widget(currencies - 1);
  rebuildPage(currencies, page->isAncestorOf(QApplication::focusWidget()));
}

const ReferenceRates& MainWindow::rates() {
  if (!ratesRead_) {
    rates_ = LoadCachedRates(RatesCachePath(config_.path()), TodayDate(), &ratesCheck_);
    ratesRead_ = true;
  }
  return rates_;
}

Category MainWindow::loadCategory(const ConfigSnapshot& file, int category) {
  return CategorySource(file).load(category, ratesSource());
}

std::function<const ReferenceRates&()> MainWindow::ratesSource() {
  return [this]() -> const ReferenceRates& { return rates(); };
}

void MainWindow::showRatesStatus(int category) {
  if (pages_->category(category).origin != UnitOrigin::kRates) {
    pages_->hideRatesStatus(category);
    return;
  }
  pages_->showRatesStatus(category, DescribeRates(rates(), TodayDate(), ratesCheck_));
}

}  // namespace varnomel::ui
