#pragma once
// The main window: title strip, menus, tray, category buttons and the category pages.
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/unitnames.h"
#include "core/config/configfile.h"
#include "core/config/configlocation.h"
#include "core/config/history.h"
#include "core/config/settings.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
#include "net/ratesfetch.h"
#include "net/ticker.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QShortcut;
class QTimer;

namespace varnomel {
class Tray;
struct QuantityReading;
}


namespace varnomel::ui {

class ButtonBlock;
class CategoryPages;
class ClickableLabel;
class FindBox;
class ImageButton;
class InputField;
class PictureButton;
class TransparentLabel;

struct MainWindowOptions {
  ConfigFile config;  // beside the program unless a test points elsewhere
  net::TickerFeed messages = net::TickerFeed::Default(net::TickerKind::Messages);
  net::TickerFeed adverts = net::TickerFeed::Default(net::TickerKind::Adverts);
  bool startTickers = true;
  // Fetch the currency rates once the window is drawn, when the day's fetch is due (the tests of
  // anything else keep the program off the network).
  bool fetchRates = true;
  // How long after the first paint the day's fetch starts (tests: at once).
  std::chrono::milliseconds ratesFetchDelay{1000};
  // The rates fetch's clock and addresses, for tests; by default the system's and config.dat's.
  net::RatesFetchOptions ratesFetch;
  // Act as if the desktop offered a system tray even where it does not (tests of the tray path).
  bool assumeTray = false;
  // Where the skin's pixels are kept between runs (see SkinPieces); empty: decoded every time.
  std::string skinCacheFolder = UserCacheFolder();
  // How long a field may go without a keystroke before what it holds enters the history.
  std::chrono::milliseconds editPause{2000};
};

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Reads the settings and captions from the file, skins the window and shows it before
  // returning.
  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  ConfigFile& config();
  const GeneralSettings& settings() const;
  // 界面风格 as the window last read it; 1, 2 or 3 when it shows a skin.
  int skinStyle() const;

  // ApplySkin for the main window, with its own extras (button pictures, hidden menu bar, frame).
  void applySkin();
  // The same, from the file as it was read for the caller's own use.
  void applySkin(const ConfigSnapshot& file);
  // Re-formats the shown page after the options changed the decimals or the thousands flag.
  void refreshAfterSettings();

  // Selects the page of category 1 ... 32, building it on its first showing, and draws its button
  // as selected.
  void showCategory(int category);
  // Ctrl+PgDn / Ctrl+PgUp: the next (+1) or previous (-1) category, round the 32; the keyboard
  // focus follows into the new page, or onto its button when the focus was on the buttons.
  void showNeighbourCategory(int step);
  // The category's units were saved: a built page is built anew from the file, and the value
  // last typed into it is converted again if its unit (by name) is still there.
  void rebuildCategory(int category);
  // Pops up the general menu (设置) or the help menu (帮助) as their buttons do, with the keyboard
  // in the menu.
  void popUpGeneralMenu();
  void popUpHelpMenu();
  int shownPage() const;  // page index of 选择夹1
  bool isPageBuilt(int category) const;

  // The input field and caption of a unit (by its global index); nullptr while its page is not
  // built.
  QLineEdit* fieldForUnit(int unitIndex) const;
  QLabel* captionForUnit(int unitIndex) const;
  // The category button whose tag is 5000 + i (i = 0 ... 31).
  PictureButton* buttonForTag(int tag) const;
  CategoryPages* pages() const { return pages_; }
  FindBox* findBox() const { return findBox_; }

  // Made on the first call.
  QMenu* generalMenu();
  QMenu* helpMenu();
  QMenu* trayMenu();
  Tray* tray() const;

  void hideToTray();
  // A left click brings the window back, a right click opens the tray menu; other kinds do nothing.
  void trayActivated(QSystemTrayIcon::ActivationReason reason);
  void showFromTray();

  // 历史 (Ctrl+H): the history window; an entry chosen there is typed back.
  void openHistory();
  // The category buttons' captions ("类别 N" for one without), as screen readers name them.
  std::array<QString, kCategoryCount> categoryCaptions() const;
  // The history, read from history.txt when first needed; kept in memory while no config.dat is
  // in use.
  History& history();
  // The units this user works with, for the find box's order: each category's 常用 units, then
  // the units of the history (while it is kept).
  std::vector<int> usedUnits();
  // Opens the entry's category and types its text into the field of its unit (found by its name
  // when the unit manager moved it) as typing would, so that the page converts it.
  void typeBack(const HistoryEntry& entry);
  // 设为常用 / 取消常用 on a field: the unit marked or unmarked in config.dat, and its page built
  // anew in the new order.
  void toggleFavourite(int unitIndex);

  // The options were applied: keeps their settings, takes the skin and the button captions from
  // the file again, moves the fields of the built pages to the new layout, re-formats the shown
  // page and starts or stops the tickers.
  void takeSettings(const varnomel::GeneralSettings& settings);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The first paint lets the day's rates fetch begin, so that it costs the start nothing.
  bool event(QEvent* event) override;

 private:
  // Where the general menu (设置) and the help menu (帮助) pop up: this far from the window's left,
  // 48 pixels below its top.
  static constexpr int kGeneralMenuLeft = 24, kHelpMenuLeft = 72;

  void buildControls();
  void buildTitleStrip();
  void buildFindBox();
  // The menu bar of the design look, with the general and the help menu; made only for a window
  // that starts without a skin (a skin, once shown, stays).
  void showMenuBar();
  void buildKeys();
  // Pops the menu up below its button, or opens it in the menu bar while that stands, with its
  // first item lit.
  void popUpByKeyboard(QMenu* menu, int left);
  void takeCaptions(const ConfigSnapshot& file);
  // Starts both tickers when the online messages are on; otherwise none runs and the labels stay
  // empty.
  void startTickers();
  void stopTickers();
  // The keyboard focus to where a user types: the first field of the shown page, else the shown
  // category's button.
  void focusShownPage();
  // Creates a ticker whose texts `label` shows and whose link a click on it opens, and starts its
  // fetch unless the options say not to.
  net::Ticker* startTicker(net::TickerKind kind, const net::TickerFeed& feed,
                           ClickableLabel* label);
  void startUp();
  void shutdown();
  void fieldTextChanged(InputField* field);
  // What typing into a field does: the text kept for a rebuild, and converted.
  void takeTypedText(InputField* field);
  // The user typed into the field: the pause before it enters the history starts again.
  void fieldEdited(InputField* field);
  // Enter, the focus leaving or the pause: what the user typed, if it reads, enters the history.
  void finishEditing(InputField* field);
  // Turning 记录历史 off asks whether the entries kept so far go too.
  void offerToForgetHistory();
  // Reads the field's text as a quantity of its category: a text that reads converts, one that
  // may still become one waits, one that cannot is marked with why, the other fields keeping
  // their values.
  void convertField(InputField* field, const Category& category);
  QuantityReading readField(const InputField* field, const Category& category);
  // The words of every category's units for the quantity reader, gathered at the first text that
  // needs them; a page built or rebuilt keeps them current.
  const UnitLexicon& lexicon();
  QString captionOf(int category) const;
  // The category as its page shows it: the currencies of the rates, or the file's units.
  Category loadCategory(const ConfigSnapshot& file, int category);
  // rates(), for CategorySource to ask only where it shows the currencies.
  std::function<const ReferenceRates&()> ratesSource();
  // The rates in force: those of the cache, read when first needed, or of the last fetch.
  const ReferenceRates& rates();
  // rebuildCategory; with `refocus` the focus goes into the rebuilt page when it is shown.
  void rebuildPage(int category, bool refocus);
  // The currency page's rates line from the rates in force and the last fetch's outcome.
  // Nothing, or the line hidden, for a category that shows no currencies.
  void showRatesStatus(int category);
  // The day's fetch, when the options and the file say it is due; at most one at a time.
  void startRatesFetch();
  void takeRates(const varnomel::RatesUpdate& update);
  // 刷新汇率: a fetch now, whatever the day; with the switch 获取汇率 off it says where to turn
  // it on.
  void refreshRates();
  // The action of 刷新汇率, for the general menu and the currency page's button.
  QAction* refreshRatesAction();
  net::RatesFetch* ratesFetch();
  // A save may have made config.dat: what the fetch keeps in memory is written beside it.
  void storeUnsavedRates();
  // The local date by the rates fetch's clock.
  std::string ratesToday() const;
  // The history in force: that of the cache, read when the chart first needs it, or of the last
  // fetch.
  const RatesHistory& ratesHistory();
  // The chart of the currency last focused on the currency page (美元 at first).
  void showTrend();
  // The yuan field's uppercase, from the page's current amount.
  void showYuanInWords();
  void takeFocus(QWidget* now);
  // A match of the find box: its page shown, the focus in its field with the text selected.
  void chooseUnit(int unitIndex);
  // An answer of the find box: the quantity typed into the field of its unit, over its text.
  void typeQuantity(int unitIndex, const QString& quantity);
  // keepFocused: the field being typed in is not written.
  void writeResults(const FieldTexts& texts, bool keepFocused);

  ConfigFile config_;
  GeneralSettings settings_;
  Converter converter_;
  MainWindowOptions options_;
  int skinStyle_ = 0;
  bool shutDown_ = false;
  int shownCategory_ = 0;  // 0 until a category is shown
  // Per category: the name of the unit last typed into and its text, to type it again when the
  // page is rebuilt.
  std::array<std::pair<std::string, QString>, kCategoryCount> typed_{};
  UnitLexicon lexicon_;
  bool lexiconFilled_ = false;
  History history_;
  bool historyRead_ = false;
  QTimer* editPause_ = nullptr;   // made by the first keystroke
  QPointer<InputField> editing_;  // typed into since its text last entered the history

  TransparentLabel* title_ = nullptr;
  ImageButton* closeButton_ = nullptr;
  ImageButton* minimiseButton_ = nullptr;
  PictureButton* settingsButton_ = nullptr;
  PictureButton* helpButton_ = nullptr;
  ClickableLabel* messageLabel_ = nullptr;
  ClickableLabel* linkLabel_ = nullptr;
  ClickableLabel* advertLabel_ = nullptr;
  CategoryPages* pages_ = nullptr;
  std::array<PictureButton*, kCategoryCount> buttons_{};
  ButtonBlock* categoryBlock_ = nullptr;
  QShortcut* helpKey_ = nullptr;  // Alt+H; the menu bar's own while the menu bar is shown
  QMenuBar* menuBar_ = nullptr;   // nullptr unless shown at start
  QMenu* generalMenu_ = nullptr;  // each nullptr until first needed
  QMenu* helpMenu_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  Tray* tray_ = nullptr;
  net::Ticker* messageTicker_ = nullptr;
  net::Ticker* advertTicker_ = nullptr;
  FindBox* findBox_ = nullptr;
  ReferenceRates rates_;
  RatesCheck ratesCheck_;  // why the cache or the last answer gave no new rates
  bool ratesRead_ = false;
  net::RatesFetch* ratesFetch_ = nullptr;  // made by the first fetch
  QAction* refreshRatesAction_ = nullptr;
  RatesHistory ratesHistory_;
  bool ratesHistoryRead_ = false;
  std::string trendCode_ = "USD";  // the currency the chart shows
  bool currencyPageWired_ = false;
  bool painted_ = false;
};

}  // namespace varnomel::ui
