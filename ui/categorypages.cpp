#include "ui/categorypages.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <algorithm>

#include "core/catalogue/unittexts.h"
#include "core/money/rates.h"
#include "messages/ratescheck.h"
#include "runtime/clipboard.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/inputfield.h"
#include "ui/widgets.h"

namespace varnomel::ui {

namespace {
constexpr int kCaptionHeight = 16;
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
  return {column * span + 16, row * gap + 20};
}

QPoint UnitLayout::captionPosition(int n) const {
  const int column = n / perColumn, row = n % perColumn;
  return {column * span + 140, row * gap + 20};
}

CategoryPages::CategoryPages(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("选择夹1"));
  // Pages change only through the category buttons, so the strip would only take room, and the
  // tab control itself is no stop of Tab.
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
}

bool CategoryPages::isBuilt(int category) const {
  return category >= 1 && category <= kCategoryCount && categories_[category - 1].number != 0;
}

const Category& CategoryPages::category(int number) const {
  static const Category none;
  return isBuilt(number) ? categories_[number - 1] : none;
}

void CategoryPages::build(Category category, const UnitLayout& layout) {
  const int number = category.number;
  if (number < 1 || number > kCategoryCount || isBuilt(number)) return;
  const int start = CategoryStart(number);
  for (const Unit& unit : category.units)
    buildUnit(category, unit, unit.index - (start + 1), layout);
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

void CategoryPages::showRatesStatus(int category, const RatesStatus& status) {
  if (!isBuilt(category)) return;
  QWidget* page = widget(category - 1);
  if (!ratesLine_) {
    ratesLine_ = new TransparentLabel(page);
    ratesLine_->setObjectName(QStringLiteral("汇率日期"));
    ratesLine_->setFont(UiFont(12));
    ratesWarning_ = new TransparentLabel(page);
    ratesWarning_->setObjectName(QStringLiteral("汇率过期"));
    QFont bold = UiFont(12);
    bold.setBold(true);
    ratesWarning_->setFont(bold);
    QPalette colours = ratesWarning_->palette();
    colours.setColor(QPalette::WindowText, kWarningText);
    ratesWarning_->setPalette(colours);
  }
  const QString refusal = ToQString(messages::RatesCheckText(status.lastCheck));
  const std::string warning = messages::RatesStaleText(status);
  ratesLine_->setText(ToQString(messages::RatesDateLine(status)));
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
  ratesLine_->hide();
  ratesWarning_->hide();
}

QMenu* CategoryPages::fieldMenu(InputField* field) {
  QMenu* menu = field->createStandardContextMenu();
  menu->addSeparator();
  menu->addAction(tr("复制数值"), field, [field] { SetClipboardText(field->text()); });
  menu->addAction(tr("复制数值（无分隔符）"), field, [field] {
    SetClipboardText(ToQString(WithoutThousandsSeparators(ToUtf8(field->text()))));
  });
  const int category = CategoryOfUnit(field->tag());
  QAction* page =
      menu->addAction(tr("复制本页"), this, [this, category] { copyPage(category); });
  page->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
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

void CategoryPages::rebuild(Category category, const UnitLayout& layout) {
  const int number = category.number;
  if (!isBuilt(number)) return;
  const int start = CategoryStart(number);
  for (int k = start + 1; k <= start + kUnitsPerCategory; ++k) {
    delete fields_.take(k);
    delete captions_.take(k);
  }
  categories_[number - 1] = Category{};
  build(std::move(category), layout);
}

void CategoryPages::relayout(const UnitLayout& layout) {
  for (const Category& category : categories_) {
    const int start = CategoryStart(category.number);
    for (const Unit& unit : category.units) {
      const int n = unit.index - (start + 1);
      if (InputField* f = field(unit.index)) f->move(layout.fieldPosition(n));
      if (TransparentLabel* c = caption(unit.index)) c->move(layout.captionPosition(n));
    }
  }
}

void CategoryPages::setCategoryCaption(int category, const QString& caption) {
  if (category < 1 || category > kCategoryCount) return;
  captionTexts_[category - 1] = caption;
  for (const Unit& unit : categories_[category - 1].units)
    if (InputField* f = field(unit.index)) nameField(f, unit, category);
}

void CategoryPages::nameField(InputField* field, const Unit& unit, int category) {
  const QString& caption = captionTexts_[category - 1];
  field->setAccessibleName(
      tr("%1（%2）")
          .arg(ShownUnitName(category, unit.name),
               caption.isEmpty() ? ShownCaption(category, {}) : caption));
}

InputField* CategoryPages::firstField(int category) const {
  if (!isBuilt(category)) return nullptr;
  for (const Unit& unit : categories_[category - 1].units)
    if (InputField* f = field(unit.index)) return f;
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

void CategoryPages::buildUnit(const Category& category, const Unit& unit, int n,
                              const UnitLayout& layout) {
  // A page has room for 49 units; an index outside them is no unit of this page.
  if (n < 0 || n >= kUnitsPerCategory || fields_.contains(unit.index)) return;
  const int number = category.number;

  InputField* field = templateFields_[number - 1]->clone();
  field->setTag(unit.index);
  connect(field, &QLineEdit::textChanged, this, [this, field] { emit fieldTextChanged(field); });
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
    QMenu* menu = fieldMenu(field);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(field->mapToGlobal(at));
  });
  const QString tip = UnitTip(category, unit);
  field->setDefinition(tip);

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
}

InputField* CategoryPages::field(int unitIndex) const { return fields_.value(unitIndex, nullptr); }

TransparentLabel* CategoryPages::caption(int unitIndex) const {
  return captions_.value(unitIndex, nullptr);
}

}  // namespace varnomel::ui
