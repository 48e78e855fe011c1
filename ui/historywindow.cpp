#include "ui/historywindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "core/find/find.h"
#include "runtime/messagebox.h"
#include "runtime/qtext.h"
#include "runtime/translation.h"
#include "ui/chrome.h"
#include "ui/widgets.h"
#include "ui/windowparts.h"
#include "ui_historywindow.h"

namespace varnomel::ui {

namespace {

// Matched as the find box matches: letter case, full-width forms and blanks do not count.
bool Contains(const QString& row, const QString& query) {
  const std::string folded = FoldForFind(ToUtf8(query));
  return folded.empty() || FoldForFind(ToUtf8(row)).find(folded) != std::string::npos;
}

bool IsTyping(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (key->key() == Qt::Key_Backspace) return true;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

QString HistoryTimeText(const QDateTime& when, const QDateTime& now) {
  const QString time = when.toString(QStringLiteral("HH:mm"));
  const QDate day = when.date();
  const qint64 daysAgo = day.daysTo(now.date());
  if (daysAgo == 0) return HistoryWindow::tr("今天 %1").arg(time);
  if (daysAgo == 1) return HistoryWindow::tr("昨天 %1").arg(time);
  if (day.year() == now.date().year())
    return HistoryWindow::tr("%1月%2日 %3").arg(day.month()).arg(day.day()).arg(time);
  return HistoryWindow::tr("%1年%2月%3日 %4")
      .arg(day.year())
      .arg(day.month())
      .arg(day.day())
      .arg(time);
}

HistoryWindow::HistoryWindow(const ConfigFile& config, History& history,
                             const std::array<QString, kCategoryCount>& captions, bool recording,
                             QWidget* parent)
    : QDialog(parent), history_(history), captions_(captions), recording_(recording) {
  Ui::HistoryWindow().setupUi(this);
  SetUpSecondaryWindow(this, config, 376, "透明标签1");
  filter_ = FindControl<QLineEdit>(this, "历史筛选框");
  list_ = FindControl<QListWidget>(this, "历史列表");
  hint_ = FindControl<QLabel>(this, "历史提示");
  note_ = FindControl<QLabel>(this, "历史说明");
  listDesign_ = list_->geometry();
  noteDesign_ = note_->geometry();
  QPalette grey = hint_->palette();
  grey.setColor(QPalette::WindowText, QColor(96, 96, 96));
  hint_->setPalette(grey);
  note_->setPalette(grey);

  const QPixmap picture = Picture(QStringLiteral(":/buttons/category.png"), this);
  auto* clear = FindControl<PictureButton>(this, "清除历史");
  auto* close = FindControl<PictureButton>(this, "关闭");
  for (PictureButton* button : {clear, close}) {
    button->setPicture(picture);
    button->setFocusPolicy(Qt::TabFocus);
  }
  connect(clear, &QAbstractButton::clicked, this, &HistoryWindow::clearAll);
  connect(close, &QAbstractButton::clicked, this, &QWidget::close);
  connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::filter);
  connect(list_, &QListWidget::itemActivated, this, &HistoryWindow::chooseCurrent);
  filter_->installEventFilter(this);
  list_->installEventFilter(this);

  fill();
  FocusOnOpen(this, shown_.empty() ? static_cast<QWidget*>(close) : list_);
}

void HistoryWindow::fill() {
  const int row = std::max(0, list_->currentRow());
  const QDateTime now = QDateTime::currentDateTime();
  const auto& entries = history_.entries();
  shown_.assign(entries.rbegin(), entries.rend());
  list_->clear();
  for (const HistoryEntry& e : shown_) {
    const QString caption =
        e.category >= 1 && e.category <= kCategoryCount ? captions_[e.category - 1] : QString();
    list_->addItem(tr("%1 %2 → %3 · %4")
                       .arg(ToQString(e.text), ShownUnitName(e.category, e.unitName),
                            caption.isEmpty() ? tr("类别 %1").arg(e.category) : caption,
                            HistoryTimeText(QDateTime::fromSecsSinceEpoch(e.time), now)));
  }
  FindControl<PictureButton>(this, "清除历史")->setEnabled(!shown_.empty());
  filter_->setEnabled(!shown_.empty());
  filter();
  if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
  showNote();
}

void HistoryWindow::filter() {
  const QString query = filter_->text();
  int shown = 0;
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    const bool match = Contains(item->text(), query);
    item->setHidden(!match);
    shown += match;
  }
  if (QListWidgetItem* current = list_->currentItem(); !current || current->isHidden()) {
    for (int i = 0; i < list_->count(); ++i)
      if (!list_->item(i)->isHidden()) {
        list_->setCurrentRow(i);
        break;
      }
  }
  if (shown_.empty()) {
    hint_->setText(
        recording_ ? tr("还没有历史记录。\n\n在任一单位的输入框中输入数值后，按 Enter、"
                        "离开输入框或停顿两秒，这次换算就记在这里。\n\n选中一条按 Enter 或双击，"
                        "就回到那个页面，数值重新填入它的单位。")
                   : tr("记录历史已关闭，不会记下换算。\n\n可以在“设置 → 系统设置”中"
                        "打开“记录历史”。"));
  } else if (shown == 0) {
    hint_->setText(tr("没有与“%1”相符的记录。").arg(query.trimmed()));
  }
  const bool hinted = shown == 0;
  hint_->setVisible(hinted);
  list_->setVisible(!hinted);
}

void HistoryWindow::showNote() {
  QStringList notes;
  if (!shown_.empty() && !recording_) notes << tr("记录历史已关闭：不会再记下新的换算。");
  if (history_.path().empty())
    notes << tr("没有使用中的 config.dat：历史只在这次运行中保留。");
  else if (history_.fault() == HistoryFault::kUnreadable)
    notes << tr("%1 无法读取：历史暂时只保留在内存中。").arg(ToQString(history_.path()));
  else if (history_.fault() == HistoryFault::kNotWritten)
    notes << tr("历史无法写入 %1：新的记录只保留在内存中。").arg(ToQString(history_.path()));
  if (const int damaged = history_.damaged(); damaged > 0)
    notes << tr("history.txt 中有 %n 行已损坏，已略过。", nullptr, damaged);
  note_->setText(notes.join(QLatin1Char(' ')));
  // A note longer than its line (two notes, a long path) takes the room it needs from the bottom
  // of the list, at most half of it.
  const int needed = notes.isEmpty() ? 0 : note_->heightForWidth(noteDesign_.width());
  const int extra = std::clamp(needed - noteDesign_.height(), 0, listDesign_.height() / 2);
  list_->setGeometry(listDesign_.adjusted(0, 0, 0, -extra));
  note_->setGeometry(noteDesign_.adjusted(0, -extra, 0, 0));
}

const HistoryEntry* HistoryWindow::currentEntry() const {
  const QListWidgetItem* item = list_->currentItem();
  const int row = item && !item->isHidden() ? list_->row(item) : -1;
  return row >= 0 && row < static_cast<int>(shown_.size()) ? &shown_[row] : nullptr;
}

void HistoryWindow::chooseCurrent() {
  const HistoryEntry* entry = currentEntry();
  if (!entry) return;
  const HistoryEntry chosen = *entry;
  close();
  emit entryChosen(chosen);
}

void HistoryWindow::removeCurrent() {
  const HistoryEntry* entry = currentEntry();
  if (!entry) return;
  history_.remove(*entry);
  fill();
  // The last entry gone, the list makes way for the hint.
  if (list_->isVisible())
    list_->setFocus(Qt::OtherFocusReason);
  else
    FindControl<PictureButton>(this, "关闭")->setFocus(Qt::OtherFocusReason);
}

void HistoryWindow::clearAll() {
  if (shown_.empty()) return;
  const int answer = AskChoice(
      this,
      tr("清除全部 %n 条历史记录？清除后不能恢复。", nullptr, static_cast<int>(shown_.size())),
      tr("历史"), {tr("清除"), tr("取消")});
  if (answer != 0) return;
  history_.clear();
  fill();
  FindControl<PictureButton>(this, "关闭")->setFocus(Qt::OtherFocusReason);
}

QStringList HistoryWindow::shownRows() const {
  QStringList rows;
  if (list_->isHidden()) return rows;
  for (int i = 0; i < list_->count(); ++i)
    if (!list_->item(i)->isHidden()) rows << list_->item(i)->text();
  return rows;
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == list_) {
    if (key->key() == Qt::Key_Delete) {
      removeCurrent();
      return true;
    }
    // Typing in the list goes on in the filter box.
    if (IsTyping(key)) {
      filter_->setFocus(Qt::OtherFocusReason);
      QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
      QCoreApplication::sendEvent(filter_, &copy);
      return true;
    }
  } else if (watched == filter_) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        chooseCurrent();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // The filter box keeps the keyboard; the arrows move through what it leaves.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(list_, &copy);
        return true;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace varnomel::ui
