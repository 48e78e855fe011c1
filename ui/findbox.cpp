#include "ui/findbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/widgets.h"

namespace varnomel::ui {

namespace {
constexpr int kUnitRole = Qt::UserRole;
constexpr int kListWidth = 260;
const QColor kChosenRow{51, 119, 212};
}  // namespace

FindBox::FindBox(QWidget* window) : QLineEdit(window) {
  setObjectName(QStringLiteral("查找框"));
  setAccessibleName(tr("查找单位"));
  setPlaceholderText(tr("查找单位"));
  setToolTip(tr("按名称、拼音或符号查找单位（Ctrl+F）"));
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

void FindBox::setIndexSource(std::function<FindIndex()> source) { source_ = std::move(source); }

void FindBox::ensureIndex() {
  if (!index_ && source_) index_ = source_();
}

void FindBox::setUnits(const Category& category) {
  if (!index_) return;
  index_->setUnits(category);
  if (isListOpen()) search();
}

void FindBox::setCaption(int category, const QString& caption) {
  if (!index_) return;
  index_->setCaption(category, ToUtf8(caption));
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
  if (!index_ || text().trimmed().isEmpty()) {
    closeList();
    return;
  }
  const std::vector<FindMatch> matches = index_->find(ToUtf8(text()), kListedMatches);
  for (const FindMatch& match : matches) {
    const QString caption = ShownCaption(match.category, index_->caption(match.category));
    auto* item = new QListWidgetItem(ShownUnitName(match.category, match.name) +
                                     QStringLiteral(" — ") + caption);
    item->setData(kUnitRole, match.unitIndex);
    list_->addItem(item);
  }
  if (matches.empty()) {
    auto* none = new QListWidgetItem(tr("没有找到单位"));
    none->setFlags(Qt::NoItemFlags);
    list_->addItem(none);
  } else {
    list_->setCurrentRow(0);
  }
  openList();
}

void FindBox::openList() {
  const int rows = std::min(list_->count(), kVisibleRows);
  const int height = rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth();
  list_->setGeometry(x(), geometry().bottom() + 2, std::max(kListWidth, width()), height);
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
  if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
  const int unit = item->data(kUnitRole).toInt();
  closeList();
  clear();
  emit unitChosen(unit);
}

void FindBox::moveCurrent(int step) {
  if (!isListOpen()) {
    search();
    return;
  }
  if (!(list_->item(0)->flags() & Qt::ItemIsEnabled)) return;  // only "没有找到单位"
  const int row = std::clamp(list_->currentRow() + step, 0, list_->count() - 1);
  list_->setCurrentRow(row);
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
