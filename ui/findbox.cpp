#include "ui/findbox.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

#include "core/catalogue/unitaliases.h"
#include "messages/findtext.h"
#include "messages/quantitytext.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/widgets.h"

namespace varnomel::ui {

namespace {
constexpr int kUnitRole = Qt::UserRole;
constexpr int kQuantityRole = Qt::UserRole + 2;  // an answer's quantity, as typed
constexpr int kNumberRole = Qt::UserRole + 3;    // an answer's number, as shown
constexpr int kListWidth = 260;
const QColor kChosenRow{51, 119, 212};
const QColor kReasonGrey{110, 110, 110};  // 5:1 on the list's white

bool Selectable(const QListWidgetItem* item) { return item && (item->flags() & Qt::ItemIsEnabled); }
}  // namespace

FindBox::FindBox(QWidget* window) : QLineEdit(window) {
  setObjectName(QStringLiteral("查找框"));
  setAccessibleName(tr("查找单位"));
  setPlaceholderText(tr("查找单位"));
  setToolTip(tr("按名称、拼音或符号查找单位，或输入要换算的数量，如“5尺3寸 厘米”（Ctrl+F）"));
  setFont(UiFont(12));
  setFrame(false);  // the box draws its own, see paintEvent
  // Room on the left for the lens.
  setTextMargins(15, 0, 2, 0);

  connect(this, &QLineEdit::textEdited, this, &FindBox::search);
  // Where the focus came from, for Esc to take it back there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now == this && old && old != this) returnTo_ = old;
  });
  setSkinned(false);
}

void FindBox::makeList() {
  if (list_) return;
  list_ = new QListWidget(parentWidget());
  list_->setObjectName(QStringLiteral("查找结果"));
  list_->setAccessibleName(tr("查找结果"));
  // The keyboard stays in the box: its arrows move through the list, and a click on a row
  // chooses it without taking the focus.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setFont(UiFont(12));
  list_->setUniformItemSizes(true);
  list_->setMouseTracking(true);
  list_->setFrameShape(QFrame::Box);
  list_->setFrameShadow(QFrame::Plain);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette colours = list_->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::WindowText, kEditBorder);
  colours.setColor(QPalette::Highlight, kChosenRow);
  colours.setColor(QPalette::HighlightedText, Qt::white);
  list_->setPalette(colours);
  list_->hide();
  connect(list_, &QListWidget::itemClicked, this, &FindBox::choose);
  connect(list_, &QListWidget::itemEntered, list_,
          [this](QListWidgetItem* item) { list_->setCurrentItem(item); });
}

void FindBox::setIndexSource(std::function<FindSources()> source) { source_ = std::move(source); }

void FindBox::setAnswerFormat(std::function<NumberFormat()> format,
                              std::function<std::string()> ratesDate) {
  format_ = std::move(format);
  ratesDate_ = std::move(ratesDate);
}

void FindBox::setPreferredSource(std::function<std::vector<int>()> preferred) {
  preferred_ = std::move(preferred);
}

void FindBox::ensureIndex() {
  if (!sources_ && source_) sources_.emplace(source_());
}

void FindBox::setUnits(const Category& category) {
  if (!sources_) return;
  sources_->index.setUnits(category);
  if (isListOpen()) search();
}

void FindBox::setCaption(int category, const QString& caption) {
  if (!sources_) return;
  sources_->index.setCaption(category, ToUtf8(caption));
  sources_->questions.setCaption(category, ToUtf8(caption));
  if (isListOpen()) search();
}

void FindBox::setSkinned(bool skinned) {
  skinned_ = skinned;
  // Light text on the skin while the box waits; dark text on white while it is being typed in.
  const bool lit = hasFocus() || !skinned_;
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::transparent);
  colours.setColor(QPalette::Text, lit ? Qt::black : Qt::white);
  colours.setColor(QPalette::PlaceholderText, lit ? QColor(128, 128, 128) : QColor(220, 228, 240));
  setPalette(colours);
  update();
}

void FindBox::activate() {
  setFocus(Qt::ShortcutFocusReason);
  selectAll();
  if (!text().isEmpty()) search();
}

bool FindBox::isListOpen() const { return list_ && !list_->isHidden(); }

void FindBox::search() {
  ensureIndex();
  makeList();
  list_->clear();
  if (!sources_ || text().trimmed().isEmpty()) {
    closeList();
    return;
  }
  const std::string query = ToUtf8(text());
  addQuestionRows(query);
  addMatchRows(query);
  if (list_->count() == 0) {
    auto* none = new QListWidgetItem(tr("没有找到单位"));
    none->setFlags(Qt::NoItemFlags);
    none->setData(kRowKindRole, static_cast<int>(RowKind::kNothing));
    list_->addItem(none);
  }
  for (int row = 0; row < list_->count(); ++row) {
    if (Selectable(list_->item(row))) {
      list_->setCurrentRow(row);
      break;
    }
  }
  openList();
}

void FindBox::addQuestionRows(const std::string& query) {
  widestQuestionRow_ = 0;
  const Question question = sources_->questions.read(query);
  const NumberFormat format = format_ ? format_() : NumberFormat{};
  const std::string date = ratesDate_ ? ratesDate_() : std::string();
  QFont bold = list_->font();
  bold.setBold(true);
  for (const Answer& answer : question.answers) {
    // The number as the answer's row and its unit's field show it.
    const Category* target = sources_->questions.lexicon().category(answer.category);
    const Unit* unit = target ? target->unit(answer.unitIndex) : nullptr;
    const QString number = ToQString(unit ? ShownText(*target, *unit, answer.value, format)
                                          : Format(answer.value, format));
    auto* item = new QListWidgetItem(ToQString(
        messages::AnswerText(question, answer, sources_->questions.lexicon(), format, date,
                             [](int category, const Unit& shown) {
                               return ToUtf8(ShownUnitName(category, shown.name));
                             })));
    item->setData(kRowKindRole, static_cast<int>(RowKind::kAnswer));
    item->setData(kUnitRole, answer.sourceUnit);
    item->setData(kQuantityRole, ToQString(question.quantity));
    item->setData(kNumberRole, number);
    item->setFont(bold);
    widestQuestionRow_ =
        std::max(widestQuestionRow_, QFontMetrics(bold).horizontalAdvance(item->text()));
    QString tip = tr("Enter：在它的页面里输入“%1”\nCtrl+C：复制 %2")
                      .arg(ToQString(question.quantity), number);
    // What to know of a name the quantity says its unit by (the 匹 of an air conditioner).
    const Category* category = sources_->questions.lexicon().category(answer.category);
    if (const Unit* source = category ? category->unit(answer.sourceUnit) : nullptr) {
      for (const UnitAlias& alias : ShippedUnitAliases(answer.category, source->name)) {
        const std::string note = messages::AliasNote(alias.alias, source->name);
        if (!note.empty() && question.quantity.find(alias.alias) != std::string::npos)
          tip += QLatin1Char('\n') + ToQString(note);
      }
    }
    item->setToolTip(tip);
    list_->addItem(item);
  }
  if (question.state != QuestionState::kRefused) return;
  const std::string why = messages::QuantityRefusalText(
      question.refusal, question.category,
      [this](int n) { return ToUtf8(ShownCaption(n, sources_->index.caption(n))); });
  auto* reason = new QListWidgetItem(tr("无法换算：%1").arg(ToQString(why)));
  reason->setFlags(Qt::NoItemFlags);
  reason->setData(kRowKindRole, static_cast<int>(RowKind::kRefusal));
  reason->setForeground(kReasonGrey);
  widestQuestionRow_ =
      std::max(widestQuestionRow_, list_->fontMetrics().horizontalAdvance(reason->text()));
  list_->addItem(reason);
}

void FindBox::addMatchRows(const std::string& query) {
  const FindIndex& index = sources_->index;
  for (const FindMatch& match : index.find(query, kListedMatches)) {
    const QString caption = ShownCaption(match.category, index.caption(match.category));
    auto* item = new QListWidgetItem(ShownUnitName(match.category, match.name) +
                                     QStringLiteral(" — ") + caption);
    item->setData(kRowKindRole, static_cast<int>(RowKind::kMatch));
    item->setData(kUnitRole, match.unitIndex);
    if (const std::string note = messages::AliasNote(match.alias, match.name); !note.empty())
      item->setToolTip(ToQString(note));
    list_->addItem(item);
  }
}

void FindBox::openList() {
  const int rows = std::min(list_->count(), kVisibleRows);
  const int height = rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth();
  // Wide enough for an answer or a reason (a unit's row fits the usual width), within the window.
  const int room = parentWidget() ? parentWidget()->width() - x() - 8 : kListWidth;
  const int wanted = widestQuestionRow_ + 2 * list_->frameWidth() + 16;
  const int width =
      std::clamp(wanted, std::max(kListWidth, this->width()), std::max(room, kListWidth));
  list_->setGeometry(x(), geometry().bottom() + 2, width, height);
  list_->raise();
  if (list_->isHidden()) {
    list_->show();
    qApp->installEventFilter(this);
  }
}

void FindBox::closeList() {
  if (!isListOpen()) return;
  list_->hide();
  qApp->removeEventFilter(this);
}

void FindBox::choose(const QListWidgetItem* item) {
  if (!Selectable(item)) return;
  const int unit = item->data(kUnitRole).toInt();
  const bool answer = item->data(kRowKindRole).toInt() == static_cast<int>(RowKind::kAnswer);
  const QString quantity = item->data(kQuantityRole).toString();
  closeList();
  clear();
  if (answer)
    emit answerChosen(unit, quantity);
  else
    emit unitChosen(unit);
}

void FindBox::moveCurrent(int step) {
  if (!isListOpen()) {
    search();
    return;
  }
  // To the row `step` rows on, within the ends; a row that cannot be chosen is passed over in
  // the direction of the move, or else back.
  const int last = list_->count() - 1;
  const int forward = step > 0 ? 1 : -1;
  const int target = std::clamp(list_->currentRow() + step, 0, last);
  for (const int direction : {forward, -forward}) {
    for (int row = target; row >= 0 && row <= last; row += direction) {
      if (Selectable(list_->item(row))) {
        list_->setCurrentRow(row);
        return;
      }
    }
  }
}

void FindBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Down:
      moveCurrent(+1);
      break;
    case Qt::Key_Up:
      moveCurrent(-1);
      break;
    case Qt::Key_PageDown:
      moveCurrent(kVisibleRows - 1);
      break;
    case Qt::Key_PageUp:
      moveCurrent(-(kVisibleRows - 1));
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!isListOpen()) search();
      if (isListOpen()) choose(list_->currentItem());
      break;
    case Qt::Key_C:
      // Ctrl+C on an answer copies its number, when no text of the box is selected.
      if (event->matches(QKeySequence::Copy) && !hasSelectedText() && isListOpen() &&
          list_->currentItem() &&
          list_->currentItem()->data(kRowKindRole).toInt() == static_cast<int>(RowKind::kAnswer)) {
        QApplication::clipboard()->setText(list_->currentItem()->data(kNumberRole).toString());
        break;
      }
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Escape: {
      closeList();
      clear();
      QWidget* back = returnTo_;
      if (back && back->window() == window() && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
      emit dismissed();
      break;
    }
    default:
      QLineEdit::keyPressEvent(event);
      return;
  }
  event->accept();
}

void FindBox::focusInEvent(QFocusEvent* event) {
  ensureIndex();
  // Not for the box's own menu or list handing the focus back: nothing can have changed then.
  if (sources_ && preferred_ && event->reason() != Qt::PopupFocusReason)
    sources_->index.setPreferred(preferred_());
  QLineEdit::focusInEvent(event);
  setSkinned(skinned_);
  if (!text().isEmpty() && event->reason() != Qt::PopupFocusReason) search();
}

void FindBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  setSkinned(skinned_);
  // The box's own context menu takes the focus for a moment; anything else ends the search.
  if (event->reason() != Qt::PopupFocusReason) closeList();
}

bool FindBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* pressed = static_cast<QWidget*>(watched);
    if (pressed != this && pressed != list_ && !list_->isAncestorOf(pressed)) closeList();
  }
  return QLineEdit::eventFilter(watched, event);
}

void FindBox::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    const bool lit = hasFocus() || !skinned_;
    // On a skin a light veil over its picture while the box waits, white while typing.
    painter.fillRect(rect(), lit ? QColor(Qt::white) : QColor(255, 255, 255, 56));
    DrawBoxBorder(painter, rect(), skinned_ ? QColor(255, 255, 255, lit ? 235 : 150) : kEditBorder);
    // A small lens.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen lens(lit ? QColor(96, 96, 96) : QColor(Qt::white), 1.5);
    painter.setPen(lens);
    const double top = height() / 2.0 - 5;
    painter.drawEllipse(QRectF(4, top, 7, 7));
    painter.drawLine(QPointF(10, top + 6), QPointF(13, top + 9));
  }
  QLineEdit::paintEvent(event);
}

}  // namespace varnomel::ui
