#include "ui/mainwindow.h"

// The main window's online parts: the two tickers, and the currency rates with their fetch, the
// 刷新汇率 action, the yuan's uppercase and the trend chart.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <chrono>

#include "core/catalogue/categorysource.h"
#include "core/money/cnyupper.h"
#include "messages/ratestext.h"
#include "net/ratesfetch.h"
#include "runtime/links.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/categorypages.h"
#include "ui/chrome.h"
#include "ui/inputfield.h"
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

net::RatesFetch* MainWindow::ratesFetch() {
  if (!ratesFetch_) {
    ratesFetch_ = new net::RatesFetch(config_.path(), options_.ratesFetch, this);
    connect(ratesFetch_, &net::RatesFetch::started, this,
            [this] { showRatesStatus(CategorySource(config_.Load()).currencies()); });
    connect(ratesFetch_, &net::RatesFetch::finished, this, &MainWindow::takeRates);
    connect(ratesFetch_, &net::RatesFetch::historyChanged, this,
            [this](const RatesHistory& history) {
              ratesHistory_ = history;
              ratesHistoryRead_ = true;
              showTrend();
            });
  }
  return ratesFetch_;
}

void MainWindow::startRatesFetch() {
  const int currencies = CategorySource(config_.Load()).currencies();
  // Drawn when the page opens, and not before the window is: the history costs the start nothing.
  if (currencies != 0 && shownCategory_ == currencies) showTrend();
  if (!options_.fetchRates || !settings_.fetchRates || currencies == 0) return;
  // A moment after the first paint: loading the HTTP library and its TLS (some 5 MB) then takes
  // nothing from the start, nor from the first keystrokes.
  QTimer::singleShot(options_.ratesFetchDelay, this, [this] {
    if (options_.fetchRates && settings_.fetchRates) ratesFetch()->startIfDue();
  });
}

QAction* MainWindow::refreshRatesAction() {
  if (!refreshRatesAction_) {
    refreshRatesAction_ = new QAction(MenuIcon("refresh"), tr("&R.刷新汇率"), this);
    refreshRatesAction_->setObjectName(QStringLiteral("刷新汇率"));
    connect(refreshRatesAction_, &QAction::triggered, this, &MainWindow::refreshRates);
  }
  return refreshRatesAction_;
}

void MainWindow::refreshRates() {
  if (!settings_.fetchRates) {
    ShowInformation(this, ToQString(messages::RatesSwitchOffText()), tr("刷新汇率"));
    return;
  }
  // A file whose slot of the currencies holds units of its own has no rates to fetch.
  if (CategorySource(config_.Load()).currencies() == 0) return;
  ratesFetch()->start();
}

void MainWindow::storeUnsavedRates() {
  if (ratesFetch_) ratesFetch_->storeUnsaved();
}

std::string MainWindow::ratesToday() const {
  return LocalDate(options_.ratesFetch.clock ? options_.ratesFetch.clock()
                                             : std::chrono::system_clock::now());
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
    rates_ = LoadCachedRates(RatesCachePath(config_.path()), ratesToday(), &ratesCheck_);
    ratesRead_ = true;
  }
  return rates_;
}

const RatesHistory& MainWindow::ratesHistory() {
  if (!ratesHistoryRead_) {
    ratesHistory_ = LoadCachedHistory(HistoryCachePath(config_.path()), ratesToday());
    ratesHistoryRead_ = true;
  }
  return ratesHistory_;
}

Category MainWindow::loadCategory(const ConfigSnapshot& file, int category) {
  return CategorySource(file).load(category, ratesSource());
}

std::function<const ReferenceRates&()> MainWindow::ratesSource() {
  return [this]() -> const ReferenceRates& { return rates(); };
}

void MainWindow::showRatesStatus(int category) {
  const RatesFetchState fetch = ratesFetch_ ? ratesFetch_->state() : RatesFetchState{};
  refreshRatesAction()->setEnabled(!fetch.running);
  if (pages_->category(category).origin != UnitOrigin::kRates) {
    pages_->hideRatesStatus(category);
    return;
  }
  if (!currencyPageWired_) {
    currencyPageWired_ = true;
    // After the window's own handler has converted: the amounts are the converter's.
    connect(pages_, &CategoryPages::fieldTextChanged, this, [this](InputField* field) {
      if (CategoryOfUnit(field->tag()) == pages_->ratesPage()) showYuanInWords();
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { takeFocus(now); });
  }
  const RatesStatus status = DescribeRates(rates(), ratesToday(), ratesCheck_);
  pages_->showRatesStatus(category, status, ToQString(messages::RatesLineText(status, fetch)),
                          refreshRatesAction());
  showYuanInWords();
  // A page built after the first paint draws its chart at once; before it, the paint starts it.
  if (painted_) showTrend();
}

void MainWindow::showYuanInWords() {
  const Category& money = pages_->category(pages_->ratesPage());
  const Unit* yuan = nullptr;
  for (const Unit& unit : money.units)
    if (unit.symbol == "CNY") yuan = &unit;
  const InputField* field = yuan ? pages_->field(yuan->index) : nullptr;
  double amount = 0;
  // An empty field, a text not read or no rates: no amount to write out.
  if (!field || field->text().trimmed().isEmpty() || field->isRefused() ||
      !ValueFromBase(money, *yuan, converter_.baseValue(), &amount) || yuan->factor == 0) {
    pages_->setYuanInWords({});
    return;
  }
  const CnyUpper upper = CnyUppercase(amount);
  pages_->setYuanInWords(ToQString(upper.ok() ? upper.text
                                              : messages::CnyUpperFaultText(upper.fault)));
}

void MainWindow::takeFocus(QWidget* now) {
  const auto* field = dynamic_cast<InputField*>(now);
  if (!field || CategoryOfUnit(field->tag()) != pages_->ratesPage()) return;
  const Unit* unit = pages_->category(pages_->ratesPage()).unit(field->tag());
  if (!unit || unit->symbol.empty() || unit->symbol == "CNY" || unit->symbol == trendCode_)
    return;
  trendCode_ = unit->symbol;
  showTrend();
}

void MainWindow::showTrend() {
  const Category& money = pages_->category(pages_->ratesPage());
  if (money.origin != UnitOrigin::kRates) return;
  QString name = ToQString(trendCode_);
  for (const Unit& unit : money.units)
    if (unit.symbol == trendCode_) name = ShownUnitName(money.number, unit.name);
  pages_->showTrend(CurrencyTrend(ratesHistory(), trendCode_, ratesToday()), name);
}

}  // namespace varnomel::ui
