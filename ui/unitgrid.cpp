#include "ui/unitgrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "runtime/qtext.h"
#include "runtime/translation.h"

namespace varnomel::ui {

namespace {
// Says what the user types into a cell as it is typed.
class TypingDelegate : public QStyledItemDelegate {
 public:
  explicit TypingDelegate(UnitGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const int row = index.row() + 1, column = index.column();
      QObject::connect(line, &QLineEdit::textEdited, grid_, [this, row, column](const QString& t) {
        emit grid_->cellTyped(row, column, t);
      });
    }
    return editor;
  }

 private:
  UnitGrid* grid_;
};

const QColor kMarkedText{170, 0, 0};
const QColor kMarkedBase{255, 226, 226};
// A name cell keeps the name as config.dat has it and the name shown for it (the windows' English
// name of a shipped unit): a name left as shown is saved as stored.
constexpr int kStoredNameRole = Qt::UserRole + 1;
constexpr int kShownNameRole = Qt::UserRole + 2;
}  // namespace

// Moving up recognises the top by this header text, not by the row number: a unit that is itself
// named 名称 also stops the unit below it.
QString UnitGrid::nameHeader() { return tr("名称"); }

UnitGrid::UnitGrid(QWidget* parent) : QTableWidget(0, 3, parent) {
  setHorizontalHeaderLabels({tr("序号"), nameHeader(), tr("转换倍率")});
  verticalHeader()->hide();
  // Wrapping would break a long factor at its "." and hide all but its integer digits.
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  sizeColumns();
  // The factor column takes what room the grid has left, so that more of a long factor shows.
  horizontalHeader()->setStretchLastSection(true);
  setAccessibleName(tr("单位表格"));
  setItemDelegate(new TypingDelegate(this));
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
    if (cell->column() == kFactorColumn) markFactor(cell);
  });
  connect(this, &QTableWidget::currentCellChanged, this, [this] { selectCurrentRow(); });
}

void UnitGrid::selectCurrentRow() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) {
    clearSelection();
    return;
  }
  selectionModel()->select(current,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void UnitGrid::markFactor(QTableWidgetItem* cell) {
  const bool usable = IsUsableFactor(ToUtf8(cell->text()));
  const bool wasMarked = cell->data(Qt::UserRole).toBool();
  if (usable == !wasMarked) return;  // nothing to change; also ends the itemChanged it raises
  cell->setData(Qt::UserRole, !usable);
  cell->setForeground(usable ? QBrush() : QBrush(kMarkedText));
  cell->setBackground(usable ? QBrush() : QBrush(kMarkedBase));
}

bool UnitGrid::isFactorMarked(int row) const {
  if (row < 1 || row >= rows()) return false;
  const QTableWidgetItem* cell = item(row - 1, kFactorColumn);
  return cell && cell->data(Qt::UserRole).toBool();
}

void UnitGrid::focusInEvent(QFocusEvent* event) {
  const bool hadCurrent = currentIndex().isValid();
  QTableWidget::focusInEvent(event);
  if (!hadCurrent && currentIndex().isValid()) {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  }
}

void UnitGrid::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The header keeps to the grid's font too, not to one a desktop theme gives headers, and the
  // columns to their widths, which a larger font made at first would have widened.
  horizontalHeader()->setFont(font());
  sizeColumns();
}

void UnitGrid::sizeColumns() {
  setColumnWidth(kNameColumn, 135);
  setColumnWidth(kFactorColumn, 100);
  setColumnWidth(kNumberColumn, 40);
}

bool UnitGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableWidget::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  const QTableWidgetItem* cell = index.isValid() ? item(index.row(), index.column()) : nullptr;
  QString tip;
  if (cell) {
    const int room =
        visualRect(index).width() - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
    if (fontMetrics().horizontalAdvance(cell->text()) > room) tip = cell->text();
    if (index.column() == kFactorColumn && cell->data(Qt::UserRole).toBool()) {
      if (!tip.isEmpty()) tip += QLatin1Char('\n');
      tip += tr("转换倍率须是大于 0 的数");
    }
  }
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
  }
  return true;
}

int UnitGrid::rows() const { return QTableWidget::rowCount() + 1; }

void UnitGrid::setRows(int rows) { QTableWidget::setRowCount(rows < 1 ? 0 : rows - 1); }

QString UnitGrid::cellText(int row, int column) const {
  if (row == 0) {
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    return header ? header->text() : QString();
  }
  const QTableWidgetItem* cell = item(row - 1, column);
  return cell ? cell->text() : QString();
}

void UnitGrid::setCellText(int row, int column, const QString& text) {
  if (row == 0) {
    if (QTableWidgetItem* header = horizontalHeaderItem(column)) header->setText(text);
    return;
  }
  if (row < 0 || row >= rows() || column < 0 || column >= columnCount()) return;
  QTableWidgetItem* cell = item(row - 1, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    // The program rewrites the number column at every renumbering, so typing there is pointless.
    if (column == kNumberColumn) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    setItem(row - 1, column, cell);
  }
  cell->setText(text);
  if (column == kFactorColumn) markFactor(cell);
}

int UnitGrid::currentGridRow() const {
  const int row = QTableWidget::currentRow();
  return row < 0 ? -1 : row + 1;
}

void UnitGrid::setCurrentGridCell(int row, int column) {
  if (row < 1 || row >= rows()) return;
  setCurrentCell(row - 1, column);
  scrollToItem(item(row - 1, column));
}

void UnitGrid::insertGridRow(int position) {
  if (position <= 0 || position >= rows()) position = rows();
  const int current = currentGridRow();
  const int column = currentColumn();
  insertRow(position - 1);
  // The current cell keeps its place in the grid (the table would let it follow its unit).
  if (current > 0) setCurrentCell(current - 1, column);
}

void UnitGrid::deleteGridRow(int row) {
  if (row < 1 || row >= rows()) return;
  removeRow(row - 1);
  selectCurrentRow();
}

void UnitGrid::commitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void UnitGrid::load(const std::vector<UnitRow>& units, int start) {
  const int keptRow = currentGridRow();
  const int keptColumn = currentColumn();
  setCellText(0, kNumberColumn, tr("序号"));
  setCellText(0, kNameColumn, nameHeader());
  setCellText(0, kFactorColumn, tr("转换倍率"));
  setRows(static_cast<int>(units.size()) + 1);
  const int category = CategoryOfUnit(start + 1);
  for (int i = 1; i < rows(); ++i) {
    const UnitRow& unit = units[static_cast<std::size_t>(i - 1)];
    setCellText(i, kNumberColumn, QString::number(start + i));
    const QString shown = ShownUnitName(category, unit.name);
    setCellText(i, kNameColumn, shown);
    QTableWidgetItem* name = item(i - 1, kNameColumn);
    name->setData(kStoredNameRole, ToQString(unit.name));
    name->setData(kShownNameRole, shown);
    setCellText(i, kFactorColumn, ToQString(unit.factor));
  }
  if (keptRow > 0 && keptRow < rows()) setCurrentGridCell(keptRow, keptColumn);
}

UnitGrid::Outcome UnitGrid::add(int start) {
  if (rows() - 1 >= kUnitsPerCategory) return Outcome::Full;
  const int current = currentGridRow();
  insertGridRow(current + 1);
  const int last = rows() - 1;
  const int target = cellText(last, kNameColumn).isEmpty() ? last : current + 1;
  setCellText(target, kNameColumn, QString::fromUtf8(kNamePlaceholder));
  setCellText(target, kFactorColumn, QString::fromUtf8(kFactorPlaceholder));
  setCurrentGridCell(target, kNameColumn);
  renumber(start);
  return Outcome::Done;
}

UnitGrid::Outcome UnitGrid::removeCurrent(int start) {
  deleteGridRow(currentGridRow());
  renumber(start);
  return Outcome::Done;
}

UnitGrid::Outcome UnitGrid::moveUp(int start) {
  const int current = currentGridRow();
  if (current == -1) return Outcome::NoSelection;
  if (cellText(current - 1, kNameColumn) == nameHeader()) return Outcome::AtTop;
  swapUnits(current - 1, current);
  setCurrentGridCell(current - 1, kNameColumn);
  renumber(start);
  return Outcome::Done;
}

UnitGrid::Outcome UnitGrid::moveDown(int start) {
  const int current = currentGridRow();
  if (current == -1) return Outcome::NoSelection;
  if (current == rows() - 1) return Outcome::AtBottom;
  swapUnits(current + 1, current);
  setCurrentGridCell(current + 1, kNameColumn);
  renumber(start);
  return Outcome::Done;
}

void UnitGrid::swapUnits(int target, int source) {
  const QString targetName = cellText(target, kNameColumn);
  const QString targetFactor = cellText(target, kFactorColumn);
  setCellText(target, kNameColumn, cellText(source, kNameColumn));
  setCellText(target, kFactorColumn, cellText(source, kFactorColumn));
  setCellText(source, kNameColumn, targetName);
  setCellText(source, kFactorColumn, targetFactor);
  QTableWidgetItem* a = item(target - 1, kNameColumn);
  QTableWidgetItem* b = item(source - 1, kNameColumn);
  for (const int role : {kStoredNameRole, kShownNameRole}) {
    const QVariant kept = a->data(role);
    a->setData(role, b->data(role));
    b->setData(role, kept);
  }
}

void UnitGrid::renumber(int start) {
  for (int i = 1; i < rows(); ++i) setCellText(i, kNumberColumn, QString::number(start + i));
}

std::vector<UnitRow> UnitGrid::units() const {
  std::vector<UnitRow> result;
  for (int i = 1; i < rows(); ++i) {
    QString name = cellText(i, kNameColumn);
    if (const QTableWidgetItem* cell = item(i - 1, kNameColumn);
        cell && cell->data(kShownNameRole).isValid() && name == cell->data(kShownNameRole).toString())
      name = cell->data(kStoredNameRole).toString();
    result.push_back({ToUtf8(name), ToUtf8(cellText(i, kFactorColumn))});
  }
  return result;
}

}  // namespace varnomel::ui
