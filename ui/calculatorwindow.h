#pragma once
// The instant calculator: an expression box evaluated live, 30 keys that insert at the caret, a
// copyable result and four memories that last for the program's run. Its controls are in
// calculatorwindow.ui.
#include <QString>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace varnomel {
class ConfigFile;
}

namespace varnomel::ui {

// The expression text after a key press and where the caret goes.
struct KeyInsertion {
  QString text;
  int caret = 0;
};
// Inserts `key` at `caret` (a selection is not replaced: the key goes in at its start) and moves
// the caret by `advance`. An empty key inserts nothing and leaves the caret.
KeyInsertion InsertKey(const QString& text, int caret, const QString& key, int advance);

class CalculatorWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMemoryCount = 4;  // A, B, C, D

  // `config` gives the skin; `owner` is the main window (the calculator stays a window of its own).
  explicit CalculatorWindow(const ConfigFile& config, QWidget* owner = nullptr);

  // The memories live for the program's run, across openings of the window.
  static QString memory(int index);
  static void setMemory(int index, const QString& text);

  // A key's text at the caret, caret moved by `advance`, focus back to the expression.
  void insertKey(const QString& key, int advance);
  void insertMemory(int index);
  void evaluate();
  void copyResult();
  void clearAll();
  void storeResult(int index);
  void popUpStoreMenu();

  QPlainTextEdit* expressionBox() const { return expression_; }
  QLineEdit* resultBox() const { return result_; }
  QMenu* storeMenu() const { return storeMenu_; }

 private:
  void buildStoreMenu();
  void connectKeys();

  QPlainTextEdit* expression_ = nullptr;
  QLineEdit* result_ = nullptr;
  QMenu* storeMenu_ = nullptr;
};

}  // namespace varnomel::ui
