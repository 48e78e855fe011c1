#include "ui/categorypages.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <algorithm>

#include "core/catalogue/unittexts.h"
#include "core/config/favourites.h"
#include "core/money/rates.h"
#include "core/money/rateshistory.h"
#include "messages/ratescheck.h"
#include "runtime/clipboard.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/inputfield.h"
#include "ui/trendchart.h"
#include "ui/widgets.h"

namespace varnomel::ui {

namespace {
constexpr int kCaptionHeight = 16;
// Where the first field and its caption stand on a page.
constexpr int kFieldLeft = 16, kFieldTop = 20, kCaptionLeft = 140;
// A caption shows at least two characters of a name beside its field.
constexpr int kCaptionRoom = 28;
// Further than this no page can show anything; it also keeps column x span within int.
constexpr int kDistanceLimit = 10000;

int CaptionWidth(int category) {
  switch (category) {
    case 1:
      return 96;
    case 7:
      return 176;
    case 15:
      return 224;
    case 16:
      return 240;
    default:
      return 144;
  }
}

// Old rates stand out from the page's grey and its blue numbers.
const QColor kWarningText{192, 48, 0};
// The rates line stands in the room above the first row of fields (20 pixels down).
constexpr int kRatesLineTop = 2;
constexpr int kRefreshHeight = 18;
// The trend chart: this far right of the page's last column, this large at most, and not shown
// where less than kTrendLeast is left for it.
constexpr int kTrendGap = 16, kTrendTop = 24, kTrendWidth = 240, kTrendLeast = 180;
constexpr int kTrendHeight = 200;

// A unit's tool tip: a currency's code, then the definition against the category's first unit.
QString UnitTip(const Category& category, const Unit& unit) {
  QStringList lines;
  if (!unit.symbol.empty()) lines << ToQString(unit.symbol);
  const auto shown = [&category](const std::string& name) {
    return ToUtf8(ShownUnitName(category.number, name));
  };
  if (const std::string definition = UnitDefinition(category, unit.index, shown);
      !definition.empty())
    lines << ToQString(definition);
  return lines.join(QLatin1Char('\n'));
}

// The strip of 选择夹1 is never shown (its pages change through the category buttons), so its
// tabs need no measuring; otherwise each tab added has every tab's caption measured again.
class UnshownTabs : public QTabBar {
 public:
  explicit UnshownTabs(QWidget* parent) : QTabBar(parent) {}

 protected:
  QSize tabSizeHint(int) const override { return {1, 1}; }
};

// The 常用 mark stands in the room left of its field, in a colour apart from the fields' blue.
const QColor kFavouriteMark{184, 104, 0};
constexpr int kMarkWidth = 14;
QPoint MarkPosition(const UnitLayout& layout, int n) {
  return layout.fieldPosition(n) - QPoint(kMarkWidth + 1, 0);
}

int Distance(int value) {
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  return static_cast<int>(std::min<long long>(magnitude, kDistanceLimit));
}
}  // namespace

UnitLayout UnitLayout::FromSettings(int perColumn, int span, int gap) {
  UnitLayout layout;
  layout.perColumn = std::max(1, perColumn);
  layout.span = Distance(span);
  layout.gap = Distance(gap);
  return layout;
}

QPoint UnitLayout::fieldPosition(int n) const {
  const int column = n / perColumn, row = n % perColumn;
  return {column * span + kFieldLeft, row * gap + kFieldTop};
}

QPoint UnitLayout::captionPosition(int n) const {
  const int column = n / perColumn, row = n % perColumn;
  return {column * span + kCaptionLeft, row * gap + kFieldTop};
}

CategoryPages::CategoryPages(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("选择夹1"));
  // Pages change only through the category buttons, so the strip would only take room, and the
  // tab control itself is no stop of Tab.
  setTabBar(new UnshownTabs(this));
  tabBar()->hide();
  setFocusPolicy(Qt::NoFocus);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kPanelGrey);
  setPalette(colours);
  setAutoFillBackground(true);
  for (int category = 1; category <= kCategoryCount; ++category) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(colours);
    addTab(page, QString::number(category));
  }
}

void CategoryPages::makeTemplates(int category) {
  if (templateFields_[category - 1]) return;
  QWidget* page = widget(category - 1);
  auto* field = new InputField(page);
  field->setObjectName(QStringLiteral("编辑框%1").arg(category));
  field->hide();
  templateFields_[category - 1] = field;

  auto* caption = new TransparentLabel(page);
  caption->setObjectName(QStringLiteral("透明标签%1").arg(category));
  caption->setFont(UiFont(12));
  caption->setFixedSize(CaptionWidth(category), kCaptionHeight);
  caption->hide();
  templateCaptions_[category - 1] = caption;
}

PageRoom CategoryPages::room() const {
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  const QRect page = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
  return {page.width(), page.height(), kFieldLeft,  kFieldTop,       kFieldWidth,
          kFieldHeight, kCaptionLeft,  kCaptionRoom, kUnitsPerCategory};
}

bool CategoryPages::isBuilt(int category) const {
  return category >= 1 && category <= kCategoryCount && categories_[category - 1].number != 0;
}

const Category& CategoryPages::category(int number) const {
  static const Category none;
  return isBuilt(number) ? categories_[number - 1] : none;
}

void CategoryPages::build(Category category, const UnitLayout& layout,
                          std::vector<int> favourites) {
  const int number = category.number;
  if (number < 1 || number > kCategoryCount || isBuilt(number)) return;
  makeTemplates(number);
  // The order the fields are made in is also the order Tab goes through them.
  std::vector<int>& order = order_[number - 1];
  order = PageOrder(category, favourites);
  favourites_[number - 1] = std::move(favourites);
  for (std::size_t n = 0; n < order.size(); ++n)
    buildUnit(category, *category.unit(order[n]), static_cast<int>(n), layout);
  showEmptyHint(number, category.units.empty());
  categories_[number - 1] = std::move(category);
}

void CategoryPages::showEmptyHint(int category, bool shown) {
  QLabel*& hint = hints_[category - 1];
  if (!shown) {
    if (hint) hint->hide();
    return;
  }
  if (!hint) {
    hint = new TransparentLabel(widget(category - 1));
    hint->setObjectName(QStringLiteral("空类别提示"));
    hint->setFont(UiFont(14));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    QPalette colours = hint->palette();
    colours.setColor(QPalette::WindowText, QColor(96, 96, 96));
    hint->setPalette(colours);
    hint->setText(
        tr("这个类别还没有单位。\n可以在“设置 → 单位管理器”中为它加入单位。"));
    hint->setGeometry(40, 150, 680, 60);
  }
  hint->show();
}

QLabel* CategoryPages::emptyHint(int category) const {
  return category >= 1 && category <= kCategoryCount ? hints_[category - 1] : nullptr;
}

void CategoryPages::showRatesStatus(int category, const RatesStatus& status, const QString& line,
                                    QAction* refresh) {
  if (!isBuilt(category)) return;
  ratesPage_ = category;
  QWidget* page = widget(category - 1);
  if (!refreshButton_ && refresh) {
    refreshButton_ = new QPushButton(tr("刷新汇率"), page);
    refreshButton_->setObjectName(QStringLiteral("刷新汇率"));
    refreshButton_->setFont(UiFont(12));
    refreshButton_->setToolTip(tr("现在获取最新的汇率"));
    refreshButton_->setFixedHeight(kRefreshHeight);
    refreshButton_->setFixedWidth(refreshButton_->sizeHint().width());
    connect(refreshButton_, &QPushButton::clicked, refresh, &QAction::trigger);
    connect(refresh, &QAction::changed, refreshButton_,
            [button = refreshButton_, refresh] { button->setEnabled(refresh->isEnabled()); });
  }
  if (refreshButton_) {
    refreshButton_->setEnabled(refresh && refresh->isEnabled());
    refreshButton_->move(width() - 16 - refreshButton_->width(), 0);
    refreshButton_->show();
  }
  if (!ratesLine_) {
    ratesLine_ = new TransparentLabel(page);
    ratesLine_->setObjectName(QStringLiteral("汇率日期"));
    ratesLine_->setFont(UiFont(12));
    ratesWarning_ = new TransparentLabel(page);
    ratesWarning_->setObjectName(QStringLiteral("汇率过期"));
    ratesWarning_->setFont(Emboldened(UiFont(12)));
    QPalette colours = ratesWarning_->palette();
    colours.setColor(QPalette::WindowText, kWarningText);
    ratesWarning_->setPalette(colours);
  }
  const QString refusal = ToQString(messages::RatesCheckText(status.lastCheck));
  const std::string warning = messages::RatesStaleText(status);
  ratesLine_->setText(line);
  ratesLine_->setToolTip(refusal);
  ratesLine_->adjustSize();
  ratesLine_->move(16, kRatesLineTop);
  ratesLine_->show();
  ratesWarning_->setText(ToQString(warning));
  ratesWarning_->setToolTip(refusal);
  ratesWarning_->adjustSize();
  ratesWarning_->move(ratesLine_->geometry().right() + 13, kRatesLineTop);
  ratesWarning_->setVisible(!warning.empty());
  for (const Unit& unit : categories_[category - 1].units)
    if (InputField* f = field(unit.index)) f->setEnabled(status.available);
}

void CategoryPages::hideRatesStatus(int category) {
  if (!ratesLine_ || category < 1 || category > kCategoryCount ||
      ratesLine_->parentWidget() != widget(category - 1))
    return;
  ratesPage_ = 0;
  if (refreshButton_) refreshButton_->hide();
  if (trendChart_) trendChart_->hide();
  ratesLine_->hide();
  ratesWarning_->hide();
}

InputField* CategoryPages::yuanField() const {
  if (ratesPage_ == 0) return nullptr;
  for (const Unit& unit : categories_[ratesPage_ - 1].units)
    if (unit.symbol == "CNY") return field(unit.index);
  return nullptr;
}

void CategoryPages::setYuanInWords(const QString& upper) {
  yuanInWords_ = upper;
  InputField* yuan = yuanField();
  if (!yuan) return;
  const Category& money = categories_[ratesPage_ - 1];
  const QString tip = UnitTip(money, *money.unit(yuan->tag()));
  yuan->setDefinition(upper.isEmpty() ? tip : tr("大写：%1").arg(upper) + QLatin1Char('\n') + tip);
}

void CategoryPages::showTrend(const Trend& trend, const QString& name) {
  if (ratesPage_ == 0) return;
  if (!trendChart_) {
    if (trend.empty()) return;
    trendChart_ = new TrendChart(widget(ratesPage_ - 1));
  }
  // Right of the page's last column, where its fields and captions leave room.
  int right = 0;
  for (const Unit& unit : categories_[ratesPage_ - 1].units) {
    if (const InputField* f = field(unit.index)) right = std::max(right, f->geometry().right());
    if (const TransparentLabel* c = caption(unit.index)) right = std::max(right, c->geometry().right());
  }
  const int left = right + kTrendGap;
  const int room = std::min(kTrendWidth, width() - 12 - left);
  if (room < kTrendLeast) {
    trendChart_->setTrend({}, name);
    return;
  }
  trendChart_->setGeometry(left, kTrendTop, room, kTrendHeight);
  trendChart_->setTrend(trend, name);
}

QMenu* CategoryPages::fieldMenu(InputField* field) {
  QMenu* menu = field->createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(tr("复制数值"), field, [field] { SetClipboardText(field->text()); });
  menu->addAction(tr("复制数值（无分隔符）"), field,
                  [field] { SetClipboardText(field->plainText()); });
  if (field == yuanField() && !yuanInWords_.isEmpty())
    menu->addAction(tr("复制大写金额"), field,
                    [upper = yuanInWords_] { SetClipboardText(upper); });
  const int category = CategoryOfUnit(field->tag());
  QAction* page =
      menu->addAction(tr("复制本页"), this, [this, category] { copyPage(category); });
  page->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  menu->addSeparator();
  const int unit = field->tag();
  menu->addAction(isFavourite(unit) ? tr("取消常用") : tr("设为常用"), this,
                  [this, unit] { emit favouriteToggled(unit); });
  return menu;
}

QString CategoryPages::pageText(int category) const {
  if (!isBuilt(category)) return {};
  FieldTexts shown;
  for (const Unit& unit : categories_[category - 1].units)
    if (const InputField* f = field(unit.index)) shown.emplace_back(unit.index, ToUtf8(f->text()));
  return ToQString(PageText(categories_[category - 1], shown));
}

void CategoryPages::copyPage(int category) {
  if (isBuilt(category)) SetClipboardText(pageText(category));
}

void CategoryPages::rebuild(Category category, const UnitLayout& layout,
                            std::vector<int> favourites) {
  const int number = category.number;
  if (!isBuilt(number)) return;
  const int start = CategoryStart(number);
  for (int k = start + 1; k <= start + kUnitsPerCategory; ++k) {
    delete fields_.take(k);
    delete captions_.take(k);
    delete marks_.take(k);
  }
  categories_[number - 1] = Category{};
  build(std::move(category), layout, std::move(favourites));
}

void CategoryPages::relayout(const UnitLayout& layout) {
  for (const std::vector<int>& order : order_) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const int n = static_cast<int>(i);
      if (InputField* f = field(order[i])) f->move(layout.fieldPosition(n));
      if (TransparentLabel* c = caption(order[i])) c->move(layout.captionPosition(n));
      if (QLabel* mark = favouriteMark(order[i])) mark->move(MarkPosition(layout, n));
    }
  }
}

bool CategoryPages::isFavourite(int unitIndex) const {
  const std::vector<int>& marked = favourites_[CategoryOfUnit(unitIndex) - 1];
  return std::find(marked.begin(), marked.end(), unitIndex) != marked.end();
}

void CategoryPages::setCategoryCaption(int category, const QString& caption) {
  if (category < 1 || category > kCategoryCount) return;
  captionTexts_[category - 1] = caption;
  for (const Unit& unit : categories_[category - 1].units)
    if (InputField* f = field(unit.index)) nameField(f, unit, category);
}

void CategoryPages::nameField(InputField* field, const Unit& unit, int category) {
  const QString& caption = captionTexts_[category - 1];
  const QString named = caption.isEmpty() ? ShownCaption(category, {}) : caption;
  const QString name = ShownUnitName(category, unit.name);
  field->setAccessibleName(isFavourite(unit.index) ? tr("%1（%2，常用）").arg(name, named)
                                                   : tr("%1（%2）").arg(name, named));
}

InputField* CategoryPages::firstField(int category) const {
  if (!isBuilt(category)) return nullptr;
  for (const int unit : order_[category - 1])
    if (InputField* f = field(unit)) return f;
  return nullptr;
}

void CategoryPages::keyPressEvent(QKeyEvent* event) {
  // The pages change only through the category buttons and the window's keys for them.
  if (event->modifiers() & Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        event->ignore();
        return;
      default:
        break;
    }
  }
  QTabWidget::keyPressEvent(event);
}

void CategoryPages::paintEvent(QPaintEvent* event) {
  QStyleOptionTabWidgetFrame frame;
  initStyleOption(&frame);
  frame.rect = QStyle::visualRect(layoutDirection(), rect(),
                                  style()->subElementRect(QStyle::SE_TabWidgetTabPane, &frame, this));
  QPainter painter(this);
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
  }
}

void CategoryPages::buildUnit(const Category& category, const Unit& unit, int n,
                              const UnitLayout& layout) {
  // A page has room for 49 units; an index outside them is no unit of this page.
  if (n < 0 || n >= kUnitsPerCategory || fields_.contains(unit.index)) return;
  const int number = category.number;

  InputField* field = templateFields_[number - 1]->clone();
  field->setTag(unit.index);
  connect(field, &QLineEdit::textChanged, this, [this, field] { emit fieldTextChanged(field); });
  connect(field, &QLineEdit::textEdited, this, [this, field] { emit fieldEdited(field); });
  connect(field, &QLineEdit::editingFinished, this,
          [this, field] { emit fieldEditingFinished(field); });
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
    QMenu* menu = fieldMenu(field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(field->mapToGlobal(at));
  });
  // A hand-edited factor that is no number above 0 converts nothing: the field takes no input
  // and says why, rather than showing a number that means nothing. (Currencies without rates
  // convert nothing either; the rates line says why.)
  const bool usable = IsUsableUnit(unit);
  const QString tip =
      usable || category.origin == UnitOrigin::kRates ? UnitTip(category, unit)
             : tr("换算系数“%1”不是大于 0 的数，这个单位不能换算；请在单位管理中改正。")
                   .arg(ToQString(unit.factorText));
  field->setDefinition(tip);
  field->setEnabled(usable);

  const TransparentLabel* model = templateCaptions_[number - 1];
  auto* caption = new TransparentLabel(model->parentWidget());
  caption->setFont(model->font());
  caption->setFixedSize(model->size());
  caption->setProperty("tag", unit.index);
  caption->move(layout.captionPosition(n));
  caption->setToolTipNote(tip);  // first, so that the name is measured for eliding only once
  caption->setElidedText(ShownUnitName(number, unit.name));
  nameField(field, unit, number);

  field->move(layout.fieldPosition(n));
  field->show();
  caption->show();
  fields_.insert(unit.index, field);
  captions_.insert(unit.index, caption);
  if (isFavourite(unit.index)) {
    auto* mark = new TransparentLabel(model->parentWidget());
    mark->setObjectName(QStringLiteral("常用标记"));
    mark->setFont(UiFont(10));
    mark->setText(QStringLiteral("★"));
    mark->setToolTip(tr("常用单位"));
    QPalette colours = mark->palette();
    colours.setColor(QPalette::WindowText, kFavouriteMark);
    mark->setPalette(colours);
    mark->setFixedSize(kMarkWidth, kCaptionHeight);
    mark->move(MarkPosition(layout, n));
    mark->show();
    marks_.insert(unit.index, mark);
  }
}

InputField* CategoryPages::field(int unitIndex) const { return fields_.value(unitIndex, nullptr); }

TransparentLabel* CategoryPages::caption(int unitIndex) const {
  return captions_.value(unitIndex, nullptr);
}

}  // namespace varnomel::ui
