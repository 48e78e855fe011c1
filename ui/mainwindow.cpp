#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/catalogue/categorysource.h"
#include "core/config/favourites.h"
#include "core/find/find.h"
#include "messages/savetext.h"
#include "net/ratesfetch.h"
#include "productconfig.h"
#include "runtime/links.h"
#include "runtime/messagebox.h"
#include "runtime/platform/desktop.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "runtime/tray.h"
#include "ui/buttonblock.h"
#include "ui/categorypages.h"
#include "ui/chrome.h"
#include "ui/findbox.h"
#include "ui/inputfield.h"
#include "ui/openers.h"
#include "ui/widgets.h"
#include "ui/windowmover.h"

namespace varnomel::ui {

namespace {
constexpr int kFirstButtonTag = 5000;

// Categories 1 ... 16 in the column at x = 784, 17 ... 32 at x = 856; tags alternate by column.
QRect ButtonGeometry(int category) {
  // Category 18, for example, falls in column 1, row 1, which gives x = 784 + 72 = 856 and y = 56
  // + 24 = 80.
  const int column = category <= 16 ? 0 : 1;
  const int row = (category - 1) % 16;
  return {784 + 72 * column, 56 + 24 * row, 72, 24};
}
int ButtonTag(int category) {
  // The left column gets the even offsets (category 1 is 5000, category 16 is 5030), the right one
  // the odd (17 is 5001, 32 is 5031), so rising tags run row by row across both columns.
  return category <= 16 ? kFirstButtonTag + 2 * (category - 1)
                        : kFirstButtonTag + 1 + 2 * (category - 17);
}

template <typename Label = TransparentLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, int pixelSize) {
  auto* label = new Label(parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(geometry);
  label->setFont(UiFont(pixelSize));
  return label;
}
}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window), config_(options.config), options_(std::move(options)) {
  buildControls();
  buildKeys();
  startUp();
}

MainWindow::~MainWindow() {
  shutdown();
  // The fields, destroyed after this window's own members, lose the focus on their way out, and
  // the application reports the focus moving while the window is being taken down.
  disconnect(pages_, nullptr, this, nullptr);
  disconnect(qApp, nullptr, this, nullptr);
}

ConfigFile& MainWindow::config() { return config_; }
const GeneralSettings& MainWindow::settings() const { return settings_; }
int MainWindow::skinStyle() const { return skinStyle_; }

void MainWindow::buildControls() {
  setObjectName(QStringLiteral("主窗口"));
  setWindowTitle(tr("Varnomel v%1 Final").arg(QStringLiteral(VARNOMEL_VERSION)));
  setWindowIcon(ProgramIcon());
  setFont(UiFont(12));
  setFixedSize(kMainWidth, kMainHeight);
  move(50, 50);

  buildTitleStrip();
  buildFindBox();

  // The two ticker labels open their feed's link: a press on them is no drag.
  messageLabel_ = MakeLabel<ClickableLabel>(this, "消息标签", {224, 24, 536, 24}, 12);
  messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  messageLabel_->setAccessibleName(tr("在线消息"));

  pages_ = new CategoryPages(this);
  pages_->setGeometry(24, 56, 760, 384);
  connect(pages_, &CategoryPages::fieldTextChanged, this, &MainWindow::fieldTextChanged);
  connect(pages_, &CategoryPages::fieldEdited, this, &MainWindow::fieldEdited);
  connect(pages_, &CategoryPages::fieldEditingFinished, this, &MainWindow::finishEditing);
  // After the menu that asked has closed: the page is built anew, and the menu's field with it.
  connect(pages_, &CategoryPages::favouriteToggled, this, &MainWindow::toggleFavourite,
          Qt::QueuedConnection);

  for (int category = 1; category <= kCategoryCount; ++category) {
    auto* button = new PictureButton(this);
    button->setObjectName(QStringLiteral("unit%1").arg(category));
    button->setGeometry(ButtonGeometry(category));
    button->setProperty("tag", ButtonTag(category));
    connect(button, &QAbstractButton::clicked, this, [this, button, category] {
      showCategory(category);
      // A click with the mouse is followed by typing; Space or Enter keeps to the buttons.
      if (!button->hasFocus()) focusShownPage();
    });
    buttons_[category - 1] = button;
  }
  categoryBlock_ = new ButtonBlock({buttons_.begin(), buttons_.end()}, this);

  linkLabel_ = MakeLabel<ClickableLabel>(this, "透明标签33", {32, 448, 168, 24}, 16);
  linkLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  linkLabel_->setText(ProductText(VARNOMEL_LINK_CAPTION));
  // The fixed link opens the product's message address whatever feed the ticker was given.
  connect(linkLabel_, &ClickableLabel::clicked, this, [] { OpenLink(VARNOMEL_MESSAGE_LINK_URL); });

  advertLabel_ = MakeLabel<ClickableLabel>(this, "广告透明标签", {361, 448, 575, 21}, 12);
  advertLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  advertLabel_->setAccessibleName(tr("广告"));

  // A press on the title strip, the pages or the background moves the window.
  WindowMover::Install(this);

  tray_ = new Tray(ProgramIcon(), QStringLiteral("Varnomel"), this);
  connect(tray_, &Tray::activated, this, &MainWindow::trayActivated);
}

void MainWindow::buildFindBox() {
  // Right of 帮助 and left of the message ticker, so that it covers neither.
  findBox_ = new FindBox(this);
  findBox_->setGeometry(132, 27, 86, 18);
  findBox_->setIndexSource([this] {
    const CategorySource source(config_.Load());
    FindSources sources{FindIndex(source.file()), QuestionReader(lexicon())};
    if (const int currencies = source.currencies())
      sources.index.setUnits(source.load(currencies, ratesSource()));
    sources.questions.takeCaptions(source.file());
    return sources;
  });
  findBox_->setAnswerFormat([this] { return settings_.numberFormat(); },
                            [this] { return rates().date; });
  findBox_->setPreferredSource([this] { return usedUnits(); });
  connect(findBox_, &FindBox::unitChosen, this, &MainWindow::chooseUnit);
  connect(findBox_, &FindBox::answerChosen, this, &MainWindow::typeQuantity);
  connect(findBox_, &FindBox::dismissed, this, [this] {
    if (findBox_->hasFocus()) focusShownPage();
  });
}

void MainWindow::buildTitleStrip() {
  // The title strip, its buttons and the two menu buttons belong to the skinned look; without a
  // skin the window keeps its system frame and menu bar instead.
  title_ = MakeLabel(this, "透明标签170", {16, -1, 600, 24}, 12);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  title_->setFont(Emboldened(title_->font()));
  title_->hide();

  closeButton_ = AddCloseButton(this, 890);
  closeButton_->setToolTip(tr("关闭"));
  closeButton_->hide();

  minimiseButton_ = new ImageButton(QStringLiteral(":/buttons/minimise"), this);
  minimiseButton_->setObjectName(QStringLiteral("控件_图形按钮_最小化"));
  minimiseButton_->setGeometry(863, 0, 27, 18);
  minimiseButton_->setToolTip(tr("最小化"));
  minimiseButton_->setAccessibleName(tr("最小化"));
  minimiseButton_->hide();
  connect(minimiseButton_, &QAbstractButton::clicked, this, [this] { hideToTray(); });

  // Each pops its menu up below it at `popupLeft` in the window.
  const auto menuButton = [this](const char* name, const QString& caption, int left, int popupLeft,
                                 QMenu* (MainWindow::*menu)()) {
    auto* button = new PictureButton(this);
    button->setText(caption);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(left, 24, 48, 24);
    button->setTextColor(Qt::white);
    button->hide();
    connect(button, &QAbstractButton::clicked, this, [this, popupLeft, menu] {
      (this->*menu)()->popup(frameGeometry().topLeft() + QPoint(popupLeft, 48));
    });
    return button;
  };
  settingsButton_ = menuButton("超级按钮1", tr("设置"), 29, kGeneralMenuLeft,
                               &MainWindow::generalMenu);
  helpButton_ =
      menuButton("超级按钮2", tr("帮助"), 77, kHelpMenuLeft, &MainWindow::helpMenu);
}

void MainWindow::takeCaptions(const ConfigSnapshot& file) {
  for (int category = 1; category <= kCategoryCount; ++category) {
    const std::string stored = ReadCategoryCaption(file, category);
    const QString caption = ShownCaptionText(stored);
    buttons_[category - 1]->setPlainCaption(caption);
    buttons_[category - 1]->setAccessibleName(ShownCaption(category, stored));
    pages_->setCategoryCaption(category, caption);
    findBox_->setCaption(category, ToQString(stored));
  }
}

void MainWindow::startUp() {
  ShapeMainWindow(this);

  const ConfigSnapshot file = config_.Load();
  // The layout is read as one that lays the page out.
  const PageRoom page = pages_->room();
  settings_ = ReadGeneralSettings(file, &page);
  // A file too large to read was left as it is: the user is told once the window is up.
  if (const std::string problem = messages::LoadProblemText(file); !problem.empty()) {
    std::fprintf(stderr, "varnomel: %s\n", problem.c_str());
    QTimer::singleShot(0, this, [this, text = ToQString(problem)] {
      ShowInformation(this, text, tr("注意"));
    });
  }

  // The message fetch starts first, as soon as the settings say it may.
  if (settings_.onlineMessages)
    messageTicker_ = startTicker(net::TickerKind::Messages, options_.messages, messageLabel_);

  takeCaptions(file);

  applySkin(file);
  if (!IsSkinStyle(skinStyle_)) showMenuBar();

  if (settings_.remember && settings_.lastPage >= 0 && settings_.lastPage < kCategoryCount) {
    showCategory(settings_.lastPage + 1);
  }

  const QPixmap buttonPicture = Picture(QStringLiteral(":/buttons/category.png"), this);
  for (int i = 0; i < kCategoryCount; ++i) {
    if (PictureButton* button = buttonForTag(kFirstButtonTag + i)) {
      button->setPicture(buttonPicture);
      button->setBackgroundColor(Qt::white);
    }
  }

  title_->setText(tr("Varnomel v%1 最终版").arg(QStringLiteral(VARNOMEL_VERSION)));

  show();
  // Where no window manager gives a new window the keyboard, the window takes it itself.
  activateWindow();
  focusShownPage();

  platform::AddSystemMenuStyle(this);

  if (settings_.onlineMessages)
    advertTicker_ = startTicker(net::TickerKind::Adverts, options_.adverts, advertLabel_);
}

// Falls back to the tab stop of the button block when the page has no first field or that field is
// disabled, since a disabled widget cannot take the keyboard focus.
void MainWindow::focusShownPage() {
  // The currency page's fields are disabled while there are no rates.
  if (InputField* first = pages_->firstField(shownCategory_); first && first->isEnabled()) {
    first->setFocus(Qt::OtherFocusReason);
    return;
  }
  categoryBlock_->tabStop()->setFocus(Qt::OtherFocusReason);
}

// Runs from closeEvent and again from the destructor; the flag makes the second call do nothing,
// so the page is saved once. In the destructor pages_ can still be asked for its index, because
// QWidget deletes its children only after this class's destructor body has run.
void MainWindow::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (settings_.remember) SaveLastPage(config_, shownPage());
  tray_->remove();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  shutdown();
  QWidget::closeEvent(event);
}

void MainWindow::chooseUnit(int unitIndex) {
  // The page has to be shown first: this builds it if needed, and until then it has no field to
  // find.
  showCategory(CategoryOfUnit(unitIndex));
  InputField* field = pages_->field(unitIndex);
  if (!field || !field->isEnabled()) {
    focusShownPage();
    return;
  }
  field->setFocus(Qt::OtherFocusReason);
  // Selected after the focus has moved, because taking the focus may rewrite the field's text and
  // so lose an earlier selection.
  field->selectAll();
}

void MainWindow::typeQuantity(int unitIndex, const QString& quantity) {
  chooseUnit(unitIndex);
  InputField* field = pages_->field(unitIndex);
  // Typed as a user types it, so that the field reads it and the page follows.
  if (field && field->hasFocus()) field->insert(quantity);
}

void MainWindow::applySkin() { applySkin(config_.Load()); }

void MainWindow::applySkin(const ConfigSnapshot& file) {
  // The category pages and the category buttons paint the whole of their rectangles, over the
  // middle of the picture.
  QRect covered = pages_->geometry();
  for (const PictureButton* button : buttons_) covered = covered.united(button->geometry());
  skinStyle_ = ApplySkin(this, file, covered, options_.skinCacheFolder);
  findBox_->setSkinned(IsSkinStyle(skinStyle_));
  if (!IsSkinStyle(skinStyle_)) return;
  // ApplySkin has set the background picture and taken the frame away; the rest is ours.
  settingsButton_->setPicture(Picture(SkinButtonPicture(skinStyle_, 1), this));
  helpButton_->setPicture(Picture(SkinButtonPicture(skinStyle_, 2), this));
  title_->show();
  helpButton_->show();
  settingsButton_->show();
  if (menuBar_) menuBar_->hide();
  helpKey_->setEnabled(true);
  minimiseButton_->show();
  closeButton_->show();
  // The labels now stand on the dark skin rather than on the system's light window colour.
  for (QLabel* label : {static_cast<QLabel*>(title_), static_cast<QLabel*>(messageLabel_),
                        static_cast<QLabel*>(linkLabel_), static_cast<QLabel*>(advertLabel_)}) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
  }
  // The tab control keeps its own light grey, which the window palette would otherwise override.
  QPalette pageColours = pages_->palette();
  pageColours.setColor(QPalette::Window, kPanelGrey);
  pages_->setPalette(pageColours);
}

void MainWindow::takeSettings(const GeneralSettings& settings) {
  const GeneralSettings before = settings_;
  settings_ = settings;
  const ConfigSnapshot file = config_.Load();
  applySkin(file);
  takeCaptions(file);
  if (before.perColumn != settings_.perColumn || before.span != settings_.span ||
      before.gap != settings_.gap)
    pages_->relayout(UnitLayout::FromSettings(settings_.perColumn, settings_.span, settings_.gap));
  refreshAfterSettings();
  if (before.onlineMessages != settings_.onlineMessages) {
    if (settings_.onlineMessages)
      startTickers();
    else
      stopTickers();
  }
  if (!before.fetchRates && settings_.fetchRates) startRatesFetch();
  storeUnsavedRates();
  if (before.history && !settings_.history) offerToForgetHistory();
}

void MainWindow::refreshAfterSettings() {
  // shownPage counts from 0, hence the + 1. Passing false lets the focused field be written too,
  // so that it also takes the new number format.
  writeResults(converter_.texts(pages_->category(shownPage() + 1), settings_.numberFormat()),
               false);
}

void MainWindow::showCategory(int category) {
  if (category < 1 || category > kCategoryCount) return;
  pages_->setCurrentIndex(category - 1);
  shownCategory_ = category;
  if (!pages_->isBuilt(category)) {
    const ConfigSnapshot file = config_.Load();
    Category loaded = loadCategory(file, category);
    std::vector<int> favourites = ReadFavourites(file, loaded);
    pages_->build(std::move(loaded),
                  UnitLayout::FromSettings(settings_.perColumn, settings_.span, settings_.gap),
                  std::move(favourites));
    showRatesStatus(category);
  }
  categoryBlock_->select(buttons_[category - 1]);
}

void MainWindow::showNeighbourCategory(int step) {
  // Adding the count keeps the left side of % from going negative. From 32 a step of +1 gives (31
  // + 1 + 32) % 32 + 1 = 1; from 1 a step of -1 gives (0 - 1 + 32) % 32 + 1 = 32. With no category
  // shown yet, forward starts at 1 and backward at 32.
  const int next = shownCategory_ == 0
                       ? (step > 0 ? 1 : kCategoryCount)
                       : (shownCategory_ - 1 + step + kCategoryCount) % kCategoryCount + 1;
  const QWidget* focused = focusWidget();
  // Decided before the page changes, since hiding a page that holds the focus can move it
  // elsewhere.
  const bool onButtons = std::find(buttons_.begin(), buttons_.end(), focused) != buttons_.end();
  showCategory(next);
  if (onButtons)
    buttons_[next - 1]->setFocus(Qt::OtherFocusReason);
  else
    focusShownPage();
}

void MainWindow::rebuildCategory(int category) {
  storeUnsavedRates();
  rebuildPage(category, true);
}

void MainWindow::rebuildPage(int category, bool refocus) {
  const ConfigSnapshot file = config_.Load();
  Category loaded = loadCategory(file, category);
  // The words first: the find box asks its question again with them.
  if (lexiconFilled_) lexicon_.setUnits(loaded);
  findBox_->setUnits(loaded);
  if (!pages_->isBuilt(category)) return;
  std::vector<int> favourites = ReadFavourites(file, loaded);
  pages_->rebuild(std::move(loaded),
                  UnitLayout::FromSettings(settings_.perColumn, settings_.span, settings_.gap),
                  std::move(favourites));
  showRatesStatus(category);
  const Category& rebuilt = pages_->category(category);
  auto& [name, text] = typed_[category - 1];
  InputField* retyped = nullptr;
  for (const Unit& unit : rebuilt.units) {
    if (!name.empty() && unit.name == name) {
      retyped = pages_->field(unit.index);
      break;
    }
  }
  if (retyped) {
    retyped->setText(text);
    convertField(retyped, rebuilt);
  } else {
    typed_[category - 1] = {};
  }
  if (!refocus || category != shownCategory_) return;
  if (retyped)
    retyped->setFocus(Qt::OtherFocusReason);
  else
    focusShownPage();
}

int MainWindow::shownPage() const { return pages_->currentIndex(); }

bool MainWindow::isPageBuilt(int category) const { return pages_->isBuilt(category); }

QLineEdit* MainWindow::fieldForUnit(int unitIndex) const { return pages_->field(unitIndex); }

QLabel* MainWindow::captionForUnit(int unitIndex) const { return pages_->caption(unitIndex); }

// Returns nullptr for a tag that no button carries.
PictureButton* MainWindow::buttonForTag(int tag) const {
  for (PictureButton* button : buttons_) {
    if (button->property("tag").toInt() == tag) return button;
  }
  return nullptr;
}

void MainWindow::writeResults(const FieldTexts& texts, bool keepFocused) {
  const NumberFormat format = settings_.numberFormat();
  for (const auto& [unit, text] : texts) {
    InputField* field = pages_->field(unit);
    if (!field || (keepFocused && field->hasFocus())) continue;
    double value = 0;
    converter_.value(pages_->category(CategoryOfUnit(unit)), unit, &value);
    field->showResult(ToQString(text), value, format);
  }
}

}  // namespace varnomel::ui
