#include "ui/mainwindow.h"

// The main window's online parts: the two tickers and the currency rates.
#include <QApplication>
#include <QTimer>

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
  if (!ShowsCurrencies(config_.Load(), kCurrencyCategory)) return;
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
  if (!ShowsCurrencies(config_.Load(), kCurrencyCategory)) return;
  if (!changed) {
    showRatesStatus();
    return;
  }
  // New rates build the page anew; the focus stays where it is unless it was in that page.
  const QWidget* page = pages_->widget(kCurrencyCategory - 1);
  rebuildPage(kCurrencyCategory, page->isAncestorOf(QApplication::focusWidget()));
}

const ReferenceRates& MainWindow::rates() {
  if (!ratesRead_) {
    rates_ = LoadCachedRates(RatesCachePath(config_.path()), TodayDate(), &ratesCheck_);
    ratesRead_ = true;
  }
  return rates_;
}

Category MainWindow::loadCategory(const ConfigSnapshot& file, int category) {
  if (ShowsCurrencies(file, category)) return CurrencyCategory(rates());
  return LoadCategory(file, category);
}

void MainWindow::showRatesStatus() {
  if (!pages_->category(kCurrencyCategory).byRates) {
    pages_->hideRatesStatus();
    return;
  }
  pages_->showRatesStatus(DescribeRates(rates(), TodayDate(), ratesCheck_));
}

}  // namespace varnomel::ui
