#include "ui/categorypages.h"

#include <QKeyEvent>
#include <QTabBar>
#include <algorithm>

#include "runtime/qtext.h"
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
  for (const Unit& unit : category.units) buildUnit(number, unit, unit.index - (start + 1), layout);
  categories_[number - 1] = std::move(category);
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
      QStringLiteral("%1（%2）")
          .arg(ToQString(unit.name),
               caption.isEmpty() ? QStringLiteral("类别 %1").arg(category) : caption));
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

void CategoryPages::buildUnit(int category, const Unit& unit, int n, const UnitLayout& layout) {
  // A page has room for 49 units; an index outside them is no unit of this page.
  if (n < 0 || n >= kUnitsPerCategory || fields_.contains(unit.index)) return;

  InputField* field = templateFields_[category - 1]->clone();
  field->setTag(unit.index);
  connect(field, &QLineEdit::textChanged, this, [this, field] { emit fieldTextChanged(field); });

  const TransparentLabel* model = templateCaptions_[category - 1];
  auto* caption = new TransparentLabel(model->parentWidget());
  caption->setFont(model->font());
  caption->setFixedSize(model->size());
  caption->setProperty("tag", unit.index);
  caption->move(layout.captionPosition(n));
  caption->setElidedText(ToQString(unit.name));
  nameField(field, unit, category);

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
