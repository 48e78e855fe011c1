#pragma once
// The unit manager's grid 高级表格1 and the editing operations on it. Rows are counted as the
// unit manager counts them: row 0 is the header (shown as the table's horizontal header), data
// rows are 1 ... rowCount() - 1, columns are number / name / factor.
#include <QString>
#include <QTableWidget>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace varnomel::ui {

class UnitGrid : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int kNumberColumn = 0;
  static constexpr int kNameColumn = 1;
  static constexpr int kFactorColumn = 2;

  enum class Outcome { Done, NoSelection, AtTop, AtBottom, Full };

  explicit UnitGrid(QWidget* parent = nullptr);

  // Header included.
  int rows() const;
  void setRows(int rows);
  QString cellText(int row, int column) const;
  void setCellText(int row, int column, const QString& text);
  // -1 when no data cell is current.
  int currentGridRow() const;
  void setCurrentGridCell(int row, int column);
  // A new empty row at `position`; 0 or past the end appends it.
  void insertGridRow(int position);
  // A row that does not exist is ignored.
  void deleteGridRow(int row);

  // Writes into the grid whatever the user is still typing in a cell, so that operations read
  // what is on screen.
  void commitEdit();

  // Fills the grid with a category's units; `start` is its start index.
  void load(const std::vector<UnitRow>& units, int start);

  // The editing operations; `start` is the category's start index, which numbers its units.
  Outcome add(int start);
  Outcome removeCurrent(int start);
  Outcome moveUp(int start);
  Outcome moveDown(int start);
  void renumber(int start);

  // The name and factor of every data row in row order, exactly as the cells read.
  std::vector<UnitRow> units() const;
  // Whether the factor cell of a data row is drawn as one that cannot convert.
  bool isFactorMarked(int row) const;

 signals:
  // The user is typing into a cell: its text as it now stands in the editor.
  void cellTyped(int row, int column, const QString& text);

 protected:
  // Taking the focus back (after a message box, say) never makes a cell current by itself: a
  // current row is one the user chose, since Delete, Move and Add act on it.
  void focusInEvent(QFocusEvent* event) override;
  // A cell too narrow for its text shows the whole text as a tool tip.
  bool viewportEvent(QEvent* event) override;
  // Rows and the header follow the font the grid is given (its window's, after the grid was
  // made).
  void changeEvent(QEvent* event) override;

 private:
  void sizeColumns();
  static QString nameHeader();
  void swapUnits(int a, int b);
  // Colours a factor cell that is no usable factor, and says why in its tool tip.
  void markFactor(QTableWidgetItem* cell);
  // The current row, when there is one, is the selected one.
  void selectCurrentRow();
};

}  // namespace varnomel::ui
